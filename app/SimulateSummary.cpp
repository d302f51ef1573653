/*
 * Reduces the flights of one row to the figures that reports show. Summarize makes one pass to
 * sort out failures and collect each measure, then hands the measures to SpreadOf. NearestRank
 * picks both the median distance and the flight named as median, so the two agree.
 */
#include "app/SimulateSummary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace thudder {

size_t NearestRank(size_t count, double fraction) {
  if (count == 0) return 0;
  // For 4 values and 0.5 the rank is 2, so index 1, the lower middle. The clamp keeps a fraction
  // of 0 or above 1 within the list.
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(count)));
  return std::clamp<size_t>(rank, 1, count) - 1;
}

// Taken by value, so sorting leaves the caller's list in its own order.
Spread SpreadOf(std::vector<double> values) {
  Spread s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  s.min = values.front();
  s.median = values[NearestRank(values.size(), 0.5)];
  s.p90 = values[NearestRank(values.size(), 0.9)];
  s.max = values.back();
  return s;
}

RowSummary Summarize(const SimulateRow& row) {
  RowSummary s;
  s.planned = row.flights.size();
  std::vector<double> progression, score, hits, balloons;
  std::vector<size_t> played;  // indexes of the flights with a result
  size_t advanced = 0;
  for (size_t i = 0; i < row.results.size(); ++i) {
    if (!row.gathered[i]) continue;
    const FlightResult& r = row.results[i];
    if (!r.ok) {
      // The increment yields the old count, so only the first failure in seed order is kept.
      if (s.failed++ == 0) s.firstFailure = FlightId(row.flights[i]) + ": " + r.failure;
      continue;
    }
    played.push_back(i);
    s.distances.push_back(r.distance);
    progression.push_back(r.progression);
    score.push_back(r.score);
    hits.push_back(r.hits);
    balloons.push_back(r.balloons);
    s.errors += r.errors;
    if (r.advanced()) ++advanced;
  }
  s.played = played.size();
  // Returns before the means divide by zero and front() reads an empty list.
  if (played.empty()) return s;
  s.distance = SpreadOf(s.distances);
  s.progression = SpreadOf(progression);
  s.score = SpreadOf(score);
  s.hits = SpreadOf(hits);
  s.balloons = SpreadOf(balloons);
  const double n = static_cast<double>(played.size());
  s.hitsMean = std::accumulate(hits.begin(), hits.end(), 0.0) / n;
  s.balloonsMean = std::accumulate(balloons.begin(), balloons.end(), 0.0) / n;
  s.advanceShare = static_cast<double>(advanced) / n;

  // By distance, ties in seed order, so the picks do not depend on the order results came in.
  std::stable_sort(played.begin(), played.end(),
                   [&](size_t a, size_t b) { return row.results[a].distance < row.results[b].distance; });
  s.minFlight = FlightId(row.flights[played.front()]);
  s.medianFlight = FlightId(row.flights[played[NearestRank(played.size(), 0.5)]]);
  s.maxFlight = FlightId(row.flights[played.back()]);
  return s;
}

}  // namespace thudder
