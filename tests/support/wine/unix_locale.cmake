# Read by CTest before it lists or runs the Windows tests (a TEST_INCLUDE_FILES of tests/), so that
# ctest run by hand gets it too. Wine turns Windows file names and console text into Unix ones by the
# Unix locale: with none set, C, or one that is not generated, a Cyrillic file name cannot be made
# and Russian reaches the terminal as "?". C.UTF-8 comes with every Debian.
set(ENV{LC_ALL} C.UTF-8)
