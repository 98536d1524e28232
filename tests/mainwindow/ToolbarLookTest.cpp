// Toolbar looks, icon strips and status texts of the main window.
#include <gtest/gtest.h>
