#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/SimulateEconomy.h"
#include "app/SimulateSummary.h"

namespace thudder {

// Everything a simulation gathered, as the table, the JSON document and the chart show it.
struct SimulateResults {
  std::string content;  // the content directory
  int flightsPerRow = 0;
  uint64_t seed = 1;
  std::vector<SimulateRow> rows;  // by level, then zone in meter order, then upgrade level
  bool hasEconomy = false;
  EconomySummary economy;
  size_t planned = 0;        // flights and economy runs asked for
  size_t gathered = 0;       // of those, finished
  bool interrupted = false;  // stopped early by Ctrl+C
};

// The table per level, then the economy summary.
void PrintTable(const SimulateResults& results, std::ostream& out);
// The same as one JSON document, with every flight gathered.
std::string ResultsJson(const SimulateResults& results);
// A small SVG chart: per level, one strip per zone and upgrade level with a dot per flight
// along the distance axis, the median marked, and the distance that advances the level.
std::string DistanceChart(const SimulateResults& results);

}  // namespace thudder
