#pragma once

// Registers the stored types and content checks that only the tests define.
void RegisterTestTypes();
