#pragma once

#include <QObject>
#include <QTest>

#include <functional>
#include <memory>

// Runs the tests of the object makeTest makes as the program runs: inside the
// application object, set up and titled as the program's, with every modal box
// watched (TBoxWatcher). The object is made once the application exists.
int RunWindowTests(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest);

// The main of a window test.
#define TOM3_TEST_MAIN(TestClass)                                                                                      \
  int main(int argc, char** argv) {                                                                                    \
    QTEST_SET_MAIN_SOURCE_PATH                                                                                         \
    return RunWindowTests(argc, argv, [] { return std::make_unique<TestClass>(); });                                   \
  }
