/*
 * Writes the results of a simulation in three forms: a text table, a JSON document and an SVG
 * chart of distances. Each form walks `results.rows` in order and opens a new section when the
 * level changes, so the rows of one level must stand together. Summarize supplies the figures per
 * row, while the JSON list of flights and the chart's dots read the row's parallel arrays, where
 * index i means the same flight in `flights`, `gathered` and `results`. An entry of `results`
 * counts only if `gathered` is set for it. The table and the JSON add the economy summary when
 * there is one; the chart leaves it out.
 */
#include "app/SimulateReport.h"

#include <fmt/format.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace thudder {

namespace {

// Gives text such as "P1 M1", which fits the seven characters PrintTable keeps for the upgrade
// column.
std::string Upgrades(const SimulateRow& row) {
  return fmt::format("P{} M{}", ShownUpgradeLevel(row.power), ShownUpgradeLevel(row.multiplier));
}

// Four fields of five characters and three spaces make 23, the width of the column headings in
// PrintTable. A longer number such as 123456 is not cut but pushes the rest of its line to the
// right.
std::string Whole(const Spread& s) { return fmt::format("{:>5g} {:>5g} {:>5g} {:>5g}", s.min, s.median, s.p90, s.max); }
// The same 23 characters as Whole, with two decimals for values that are shares.
std::string Fraction(const Spread& s) {
  return fmt::format("{:>5.2f} {:>5.2f} {:>5.2f} {:>5.2f}", s.min, s.median, s.p90, s.max);
}

nlohmann::json SpreadJson(const Spread& s) {
  return {{"min", s.min}, {"median", s.median}, {"p90", s.p90}, {"max", s.max}};
}

// Every flight of the row that was gathered, in seed order.
nlohmann::json FlightsJson(const SimulateRow& row) {
  // Made an array at once, so a row with nothing gathered gives [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < row.flights.size(); ++i) {
    if (!row.gathered[i]) continue;
    const FlightResult& r = row.results[i];
    nlohmann::json f = {{"id", FlightId(row.flights[i])}, {"seed", row.flights[i].seed}, {"ok", r.ok}};
    // A failed flight carries its reason in place of the measurements. The trajectory is written
    // as a string of hex digits, since many JSON readers hold numbers as doubles and would round a
    // large one.
    if (r.ok)
      f.update({{"distance", r.distance},
                {"progression", r.progression},
                {"score", r.score},
                {"hits", r.hits},
                {"balloons", r.balloons},
                {"trajectory", fmt::format("{:016x}", r.trajectory)},
                {"errors", r.errors}});
    else
      f["failure"] = r.failure;
    list.push_back(std::move(f));
  }
  return list;
}

// The distance a flight of this row needs to advance: the level's length, read back from
// a flight's distance and progression, times the advance threshold. 0 when unknown.
double AdvanceDistance(const SimulateRow& row) {
  for (size_t i = 0; i < row.results.size(); ++i) {
    const FlightResult& r = row.results[i];
    // A flight of 60 with progression 0.5 gives a length of 120 and an advance distance of 114.
    // Very small progressions are passed over, because dividing by them would magnify their
    // rounding.
    if (row.gathered[i] && r.ok && r.progression > 0.05f && r.distance > 0) return r.distance / r.progression * 0.95;
  }
  return 0;
}

// Goes through the input one character at a time, so the ampersand of an inserted entity is not
// escaped again. Single quotes stay as they are, which suits element text and attributes in double
// quotes.
std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

void PrintTable(const SimulateResults& results, std::ostream& out) {
  if (results.interrupted)
    out << fmt::format("stopped early: {} of {} runs finished; the rows show what was gathered\n\n", results.gathered,
                       results.planned);
  // Levels count from 1, so 0 makes the first row print its heading.
  int level = 0;
  for (const SimulateRow& row : results.rows) {
    if (row.level != level) {
      level = row.level;
      // The blank line goes before every level but the first. With seed 1 and 20 flights the
      // heading says seeds 1 to 20.
      out << fmt::format("{}level {}: {} flights per row, seeds {} to {}\n",
                         level == results.rows.front().level ? "" : "\n", level, results.flightsPerRow, results.seed,
                         results.seed + static_cast<uint64_t>(results.flightsPerRow) - 1);
      out << fmt::format("{:<5} {:<7} {:^23}   {:^23}   {:^23}   {:>7} {:>5} {:>8}   {}\n", "zone", "upgrade",
                         "distance", "progression", "score", "advance", "hits", "balloons",
                         "replay ids: min / median / max distance");
      out << fmt::format("{:<5} {:<7} {:^23}   {:^23}   {:^23}\n", "", "", "min   med   p90   max",
                         "min   med   p90   max", "min   med   p90   max");
    }
    const RowSummary s = Summarize(row);
    std::string line = fmt::format("{:<5} {:<7} ", row.zone, Upgrades(row));
    // Without a played flight there is nothing to spread or replay, so words take the place of the
    // figures.
    if (s.played == 0) {
      line += "no flight played";
    } else {
      line += fmt::format("{}   {}   {}   {:>6.0f}% {:>5.1f} {:>8.1f}   {} / {} / {}", Whole(s.distance),
                          Fraction(s.progression), Whole(s.score), s.advanceShare * 100, s.hitsMean, s.balloonsMean,
                          s.minFlight, s.medianFlight, s.maxFlight);
    }
    // Shown when flights are missing from the row, so its figures are not taken for those of a
    // full one.
    if (s.played < s.planned) line += fmt::format("   ({} of {} played)", s.played, s.planned);
    out << line << "\n";
    if (s.failed) out << fmt::format("      {} flight(s) failed, first {}\n", s.failed, s.firstFailure);
    if (s.errors) out << fmt::format("      the game logged {} error line(s) in these flights\n", s.errors);
  }

  if (!results.hasEconomy) return;
  const EconomySummary& e = results.economy;
  out << fmt::format(
      "\neconomy: a new game played {} levels by the pilot, buying the cheapest upgrade it can pay for; "
      "median of {} run(s)\n",
      e.plays, e.runs);
  // Printed before the return below, so the reason is still seen when no run succeeded.
  if (e.failed) out << fmt::format("  {} run(s) failed, first: {}\n", e.failed, e.firstFailure);
  if (e.runs == 0) return;
  // A negative medianPlays marks an upgrade level that was not reached, and prints as a dash.
  auto reach = [&](const char* what, const std::vector<EconomySummary::Reach>& list) {
    std::string line = fmt::format("  {:<18}", what);
    for (const auto& r : list)
      line += r.medianPlays < 0 ? fmt::format("  {}: -", ShownUpgradeLevel(r.upgrade))
                                : fmt::format("  {}: {}", ShownUpgradeLevel(r.upgrade), r.medianPlays);
    out << line << "\n";
  };
  out << "  levels played before owning upgrade level (-: not within the run)\n";
  reach("kick power", e.power);
  reach("score multiplier", e.multiplier);
  // The three lines grow together, one column per play, so that each play's number, level and
  // currency stand under each other.
  std::string plays = "  play    ", levels = "  level   ", currency = "  currency";
  for (int i = 0; i < e.plays; ++i) {
    // `level` and `currency` must both hold an entry for each of the `plays`; they are indexed
    // here without a check.
    const auto& c = e.currency[static_cast<size_t>(i)];
    const std::string cell = fmt::format("{:g}", c.median);
    // The currency sets the column width: 12345 gives 6, and 7 gives the least width of 4, which
    // leaves room for the play number and level above it.
    const size_t width = std::max<size_t>(cell.size(), 3) + 1;
    plays += fmt::format("{:>{}}", i + 1, width);
    levels += fmt::format("{:>{}}", e.level[static_cast<size_t>(i)], width);
    currency += fmt::format("{:>{}}", cell, width);
  }
  out << plays << "\n" << levels << "\n" << currency << "\n";
}

// Holds the same summaries as the table but with unrounded numbers, and adds every gathered
// flight.
std::string ResultsJson(const SimulateResults& results) {
  nlohmann::json doc;
  doc["content"] = results.content;
  doc["flightsPerRow"] = results.flightsPerRow;
  doc["seed"] = results.seed;
  doc["interrupted"] = results.interrupted;
  doc["planned"] = results.planned;
  doc["gathered"] = results.gathered;
  nlohmann::json levels = nlohmann::json::array();
  for (const SimulateRow& row : results.rows) {
    // The emptiness test must come first, since back() needs an element.
    if (levels.empty() || levels.back()["level"] != row.level)
      levels.push_back({{"level", row.level}, {"rows", nlohmann::json::array()}});
    const RowSummary s = Summarize(row);
    nlohmann::json r = {{"zone", row.zone},
                        {"power", ShownUpgradeLevel(row.power)},
                        {"multiplier", ShownUpgradeLevel(row.multiplier)},
                        {"planned", s.planned},
                        {"played", s.played},
                        {"failed", s.failed},
                        {"distance", SpreadJson(s.distance)},
                        {"progression", SpreadJson(s.progression)},
                        {"score", SpreadJson(s.score)},
                        {"advanceShare", s.advanceShare},
                        {"hits", SpreadJson(s.hits)},
                        {"hitsMean", s.hitsMean},
                        {"balloons", SpreadJson(s.balloons)},
                        {"balloonsMean", s.balloonsMean},
                        {"errors", s.errors},
                        {"replay", {{"min", s.minFlight}, {"median", s.medianFlight}, {"max", s.maxFlight}}},
                        {"flights", FlightsJson(row)}};
    // The key is there only when a flight failed, so readers must not count on it.
    if (s.failed) r["firstFailure"] = s.firstFailure;
    levels.back()["rows"].push_back(std::move(r));
  }
  doc["levels"] = std::move(levels);
  if (results.hasEconomy) {
    const EconomySummary& e = results.economy;
    nlohmann::json economy = {{"plays", e.plays}, {"runs", e.runs}, {"failed", e.failed}};
    if (e.failed) economy["firstFailure"] = e.firstFailure;
    // An upgrade level that was not reached gets null for medianPlays, where the table prints a
    // dash.
    auto reach = [](const std::vector<EconomySummary::Reach>& list) {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& r : list)
        a.push_back({{"upgrade", ShownUpgradeLevel(r.upgrade)},
                     {"medianPlays", r.medianPlays < 0 ? nlohmann::json() : nlohmann::json(r.medianPlays)},
                     {"runs", r.runs}});
      return a;
    };
    economy["power"] = reach(e.power);
    economy["multiplier"] = reach(e.multiplier);
    nlohmann::json curve = nlohmann::json::array();
    for (size_t i = 0; i < e.currency.size(); ++i)
      curve.push_back({{"play", i + 1}, {"level", e.level[i]}, {"currency", SpreadJson(e.currency[i])}});
    economy["currency"] = std::move(curve);
    doc["economy"] = std::move(economy);
  }
  // The strings in the document must be valid UTF-8; by default dump throws on other bytes.
  return doc.dump(2) + "\n";
}

// Works in two passes, because the opening svg tag needs the total height before anything is
// drawn: the first groups the rows into panels and finds their scales, the second draws from top
// to bottom with `y` as the running position.
std::string DistanceChart(const SimulateResults& results) {
  constexpr double kLeft = 90, kWidth = 520, kStrip = 18, kTitle = 26, kAxis = 28, kGap = 16;
  // One panel per level, each with its own distance scale.
  struct Panel {
    int level;
    // These point into `results.rows`, which stays unchanged while the chart is built.
    std::vector<const SimulateRow*> rows;
    // Starting at 1 keeps the scale above zero, so x() can divide by it even when no flight was
    // gathered.
    double maxDistance = 1;
    double advance = 0;
  };
  std::vector<Panel> panels;
  for (const SimulateRow& row : results.rows) {
    if (panels.empty() || panels.back().level != row.level) panels.push_back({row.level, {}, 1, 0});
    Panel& p = panels.back();
    p.rows.push_back(&row);
    for (size_t i = 0; i < row.results.size(); ++i)
      if (row.gathered[i] && row.results[i].ok)
        p.maxDistance = std::max<double>(p.maxDistance, row.results[i].distance);
    // The first row with a usable flight settles it for the panel; 0 means not known yet.
    if (p.advance == 0) p.advance = AdvanceDistance(row);
  }
  double height = 10;
  // One panel of three rows adds 26 + 54 + 28 + 16 = 124 to the 10 at the top. The drawing loop
  // must move `y` by the same amounts, or the picture is cut off or ends in empty space.
  for (const Panel& p : panels) height += kTitle + kStrip * static_cast<double>(p.rows.size()) + kAxis + kGap;

  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:g}\" height=\"{1:g}\" viewBox=\"0 0 {0:g} {1:g}\" "
      "font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
      kLeft + kWidth + 30, height);
  double y = 10;
  for (const Panel& p : panels) {
    // Including the advance distance keeps its line inside the panel when every flight fell short.
    // With a longest flight of 100 and an advance distance of 114 the scale ends at 119.7.
    const double scaleMax = std::max(p.maxDistance, p.advance) * 1.05;
    // Maps 0 to 90, the left edge of the strips, and scaleMax to 610, their right edge.
    auto x = [&](double d) { return kLeft + d / scaleMax * kWidth; };
    svg += fmt::format(
        "<text x=\"4\" y=\"{:g}\" font-size=\"13\" font-weight=\"bold\">level {} — distance per flight</text>\n",
        y + 15, p.level);
    y += kTitle;
    // Kept so that the advance line, drawn after the rows, can span all of them.
    const double top = y;
    for (size_t r = 0; r < p.rows.size(); ++r) {
      const SimulateRow& row = *p.rows[r];
      const double mid = y + kStrip / 2;
      // Every second strip is shaded, so the eye can follow a row from its label.
      if (r % 2 == 0)
        svg += fmt::format("<rect x=\"{:g}\" y=\"{:g}\" width=\"{:g}\" height=\"{:g}\" fill=\"#f3f3f3\"/>\n", kLeft, y,
                           kWidth, kStrip);
      svg += fmt::format("<text x=\"4\" y=\"{:g}\">{} {}</text>\n", mid + 4, XmlEscape(row.zone), Upgrades(row));
      const RowSummary s = Summarize(row);
      for (size_t i = 0; i < row.results.size(); ++i) {
        if (!row.gathered[i] || !row.results[i].ok) continue;
        // A small fixed spread across the strip keeps equal distances apart.
        const double dy = (static_cast<double>(i % 5) - 2) * kStrip / 7;
        // The offset depends on the index alone, so the same results give the same picture. It
        // reaches about 5.1 either way, which with the radius of 2.5 stays within the 9 on each
        // side of the middle.
        svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\" fill-opacity=\"0.6\"/>\n",
                           x(row.results[i].distance), mid + dy, row.results[i].advanced() ? "#2a7d2a" : "#c0392b");
      }
      // With no flight played there is no median to mark.
      if (s.played)
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:g}\" y2=\"{2:g}\" stroke=\"black\" stroke-width=\"2\"/>\n",
            x(s.distance.median), y + 2, y + kStrip - 2);
      y += kStrip;
    }
    // An advance distance of 0 means unknown, and then no line is drawn.
    if (p.advance > 0)
      svg += fmt::format(
          "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:g}\" y2=\"{2:g}\" stroke=\"#1f5fbf\" stroke-dasharray=\"4 "
          "3\"/>\n"
          "<text x=\"{0:.1f}\" y=\"{3:g}\" fill=\"#1f5fbf\" text-anchor=\"middle\">advances</text>\n",
          x(p.advance), top - 2, y, top - 4);
    svg += fmt::format("<line x1=\"{0:g}\" x2=\"{1:g}\" y1=\"{2:g}\" y2=\"{2:g}\" stroke=\"black\"/>\n", kLeft,
                       kLeft + kWidth, y);
    // Six ticks at equal steps, with labels rounded to whole numbers: a scale ending at 119.7
    // shows 0, 24, 48, 72, 96 and 120.
    for (int t = 0; t <= 5; ++t) {
      const double d = scaleMax * t / 5;
      svg += fmt::format(
          "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:g}\" y2=\"{2:g}\" stroke=\"black\"/>"
          "<text x=\"{0:.1f}\" y=\"{3:g}\" text-anchor=\"middle\">{4:.0f}</text>\n",
          x(d), y, y + 4, y + 15, d);
    }
    svg +=
        fmt::format("<text x=\"{:g}\" y=\"{:g}\" text-anchor=\"end\">distance</text>\n", kLeft + kWidth, y + kAxis - 1);
    y += kAxis + kGap;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace thudder
