#pragma once
// Test hook: when VANTOR_TEST_LOG names a file, the program appends one line
// per observable start-up event to it ("shown <frame class>", "started",
// "front", "open <path>", "closing"), so process tests can follow a copy
// that runs without a visible screen. Does nothing otherwise.
#include <QString>

void TestLogEvent(const QString &event);
