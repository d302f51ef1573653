#pragma once

// Registers the engine's stored types and their content checks, in a fixed order. Each
// executable and test main calls it once before loading content (a second call does nothing).
void RegisterEngineTypes();
