# Failure reports at the boundaries: stderr and the frame's status line.
target_sources(vantor_platform PRIVATE uFailures.cpp uFailures.h)
