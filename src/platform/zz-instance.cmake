# The instance channel: the per-user local socket of the single-instance guard.
target_sources(vantor_platform PRIVATE uInstance.h uInstance.cpp)
target_link_libraries(vantor_platform PUBLIC Qt6::Network)
