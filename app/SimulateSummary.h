#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/SimulateFlight.h"

namespace thudder {

// Min, median, 90th percentile and max of a set of values, each by nearest rank (the value of
// one of the flights: the median of an even count is the lower middle one). All zero for an
// empty set.
struct Spread {
  double min = 0;
  double median = 0;
  double p90 = 0;
  double max = 0;
};
Spread SpreadOf(std::vector<double> values);
// The index, into the sorted order of `count` values, that the nearest rank of `fraction` picks.
size_t NearestRank(size_t count, double fraction);

// One row of the table: the flights of one level, zone and pair of upgrade levels, which
// differ only in their seeds.
struct SimulateRow {
  int level = 1;
  std::string zone;
  int32_t power = 0;
  int32_t multiplier = 0;
  std::vector<FlightSpec> flights;    // in seed order
  std::vector<FlightResult> results;  // one per flight
  std::vector<bool> gathered;         // false for a flight not played (stopped early)
};

// What the table, the JSON document and the chart show of a row.
struct RowSummary {
  size_t planned = 0;  // flights asked for
  size_t played = 0;   // flights that ended with a result
  size_t failed = 0;   // flights that could not be played
  std::string firstFailure;
  Spread distance, progression, score, hits, balloons;
  double hitsMean = 0, balloonsMean = 0;
  double advanceShare = 0;  // of the flights played, those with progression >= 0.95
  int32_t errors = 0;       // error lines the game logged, over all flights
  // The flights of the smallest, median and largest distance, as replay ids (empty when
  // nothing was played).
  std::string minFlight, medianFlight, maxFlight;
  std::vector<double> distances;  // of the flights played, in seed order
};
RowSummary Summarize(const SimulateRow& row);

}  // namespace thudder
