/*
 * Holds one empty test, which passes once the header compiles.
 */
#include "main/link_file.h"

#include <gtest/gtest.h>

TEST(LinkFileTest, Placeholder) {}
