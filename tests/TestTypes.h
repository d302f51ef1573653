#pragma once

// Registers what one test executable's tests load: the stored types and content checks its
// own test files define, then those of the layers it links, in the order the game registers
// them. Each layer's test executable defines it in tests/<layer>/TestTypes.cpp; the test main
// calls it once before the tests run.
void RegisterTestTypes();
