find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(test_tesloka_window test_window.cpp)
target_link_libraries(test_tesloka_window PRIVATE tesloka_window Qt6::Test GTest::gtest)
gtest_discover_tests(test_tesloka_window NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS window)
