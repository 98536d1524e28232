// Add and Edit through the movie editor window, driven from the main window.
#include <gtest/gtest.h>
