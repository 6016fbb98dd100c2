#pragma once

// Classes and functions the game and the tests use are marked with FRAMEWORK_API;
// everything else in libframework.so stays hidden.
#define FRAMEWORK_API __attribute__((visibility("default")))
