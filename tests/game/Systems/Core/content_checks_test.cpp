/*
 * Runs the content validator over small JSON files held in memory and checks the text of the
 * faults it returns. One test looks for fragments among many faults, the others pin down the full
 * list or its size, so valid entries placed beside the broken ones also prove that they raise
 * nothing. Fault texts start with the file path and locate the entry by its zero-based index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/Validation.h"

namespace {

// Maps file paths to their JSON text, loads them as a database and returns the validator's faults
// as strings in the order reported. That order matters to callers that index or compare the whole
// list.
std::vector<std::string> Faults(std::map<std::string, std::string> files) {
  engine::AssetDatabase db(engine::ContentSource::Memory(std::move(files)));
  std::vector<std::string> out;
  for (auto& f : engine::Validate(db).faults) out.push_back(f.ToString());
  return out;
}

// Content that loads without a fault but would leave the boot waiting forever, an event
// unannounced or a pool without instances is reported where it is defined.
TEST(ContentChecks, BootAndPoolFaultsAreNamedWhereTheyAreDefined) {
  // Entry 1 of the sequence mixes prerequisites: index 0 (A) is valid, 1 is a system left out of
  // the sequence, 2 is the entry's own system and 3 is null. Entry 2 has no system, the handler
  // lacks _whenToHandle and the pool lacks its template.
  auto faults = Faults({
      {"assets/boot.json", R"({"assets": [
        {"type": "MilestoneSystem", "name": "A"},
        {"type": "MilestoneSystem", "name": "B"},
        {"type": "MilestoneSystem", "name": "Outside"},
        {"type": "SimpleEvent", "name": "Created"},
        {"type": "SystemsHandlingSequence", "name": "Seq", "fields": {"systemsToHandle": [
          {"system": "A", "dependentSystems": []},
          {"system": "B", "dependentSystems": ["A", "Outside", "B", null]},
          {"system": null, "dependentSystems": []}
        ]}},
        {"type": "SystemsHandler", "name": "Handler", "fields": {"_sequence": "Seq"}},
        {"type": "TransformPool", "name": "NoTemplate", "fields": {"extendAmount": 1}}
      ]})"},
      {"scene.json", R"({"objects": [
        {"name": "Life", "components": [{"type": "LifecycleEvents", "fields": {"_createdEvent": "Created"}}]},
        {"name": "Setter", "components": [{"type": "TransformReferenceSetter"}]}
      ]})"},
  });
  // Matches a fragment anywhere in a fault, so these checks depend neither on the order of the
  // faults nor on their number.
  auto has = [&](const std::string& fragment) {
    for (auto& f : faults)
      if (f.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("_whenToHandle is not set")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(has("systemsToHandle[1].dependentSystems[1]: 'Outside' is not in the sequence"));
  EXPECT_TRUE(has("systemsToHandle[1].dependentSystems[2]: 'B' requires itself"));
  EXPECT_TRUE(has("systemsToHandle[1].dependentSystems[3] is empty"));
  EXPECT_TRUE(has("systemsToHandle[2] has no system"));
  EXPECT_TRUE(has("template is not set"));
  // LifecycleEvents is given only _createdEvent, so its missing _pauseEvent is reported while the
  // field that is set is not.
  EXPECT_TRUE(has("_pauseEvent is not set"));
  EXPECT_FALSE(has("_createdEvent is not set"));
  EXPECT_TRUE(has("_reference is not set"));
  EXPECT_FALSE(has("_sequence is not set"));
  // Entry 0 has a system and an empty prerequisite list, which is valid: a system may wait on
  // nothing.
  EXPECT_FALSE(has("systemsToHandle[0]"));
  // A search with rfind from position 0 can match only at the start, so this tests that the fault
  // begins with one of the two file paths.
  for (auto& f : faults) EXPECT_EQ(f.rfind("assets/boot.json", 0) == 0 || f.rfind("scene.json", 0) == 0, true) << f;
}

// Systems whose prerequisites wait on each other, directly or through a later entry, would
// keep the boot polling forever; a prerequisite listed after its dependant is fine.
TEST(ContentChecks, PrerequisitesInACycleAreNamed) {
  // Late needs Early, which is listed after it but waits on nothing, so both can start. C and D
  // need each other. E is outside that loop but needs C, so it can never start either. D's other
  // prerequisite, Early, does not help, since all of them have to be met.
  auto faults = Faults({
      {"assets/boot.json", R"({"assets": [
        {"type": "MilestoneSystem", "name": "Late"},
        {"type": "MilestoneSystem", "name": "Early"},
        {"type": "MilestoneSystem", "name": "C"},
        {"type": "MilestoneSystem", "name": "D"},
        {"type": "MilestoneSystem", "name": "E"},
        {"type": "SimpleEvent", "name": "Created"},
        {"type": "SystemsHandlingSequence", "name": "Seq", "fields": {"systemsToHandle": [
          {"system": "Late", "dependentSystems": ["Early"]},
          {"system": "Early", "dependentSystems": []},
          {"system": "C", "dependentSystems": ["D"]},
          {"system": "D", "dependentSystems": ["Early", "C"]},
          {"system": "E", "dependentSystems": ["C"]}
        ]}},
        {"type": "SystemsHandler", "name": "Handler", "fields": {"_sequence": "Seq", "_whenToHandle": "Created"}}
      ]})"},
  });
  // Begins with the quote that closes the system's name, so each expected text below ends in the
  // bare name before it is joined on.
  const std::string never = "' can never be initialised: its prerequisites wait on each other in a cycle";
  // Comparing the whole list also proves that Late and Early raise nothing. The sequence is
  // assets[6] because five systems and one event come before it.
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "assets/boot.json: $.assets[6]: systemsToHandle[2]: 'C" + never,
                        "assets/boot.json: $.assets[6]: systemsToHandle[3]: 'D" + never,
                        "assets/boot.json: $.assets[6]: systemsToHandle[4]: 'E" + never,
                    }));
}

TEST(ContentChecks, PoolTemplatesAndCameraSettersMustCarryTheirComponents) {
  // Each broken entry has a valid twin: Pop carries the ParticleSystem that Plain lacks, and the
  // object Camera carries the VirtualCamera that NoCamera lacks.
  auto faults = Faults({
      {"assets/refs.json", R"({"assets": [
        {"type": "ParticleSystemPool", "name": "Bursts", "fields": {"template": "Plain", "extendAmount": 2}},
        {"type": "ParticleSystemPool", "name": "GoodBursts", "fields": {"template": "Pop", "extendAmount": 2}},
        {"type": "VirtualCameraReference", "name": "FinishCamera"}
      ]})"},
      {"templates/Plain.json", R"({"name": "Plain"})"},
      {"templates/Pop.json", R"({"name": "Pop", "components": [{"type": "ParticleSystem"}]})"},
      {"scene.json", R"({"objects": [
        {"name": "NoCamera", "components": [{"type": "VirtualCameraReferenceSetter", "fields": {"_reference": "FinishCamera"}}]},
        {"name": "Camera", "components": [{"type": "VirtualCamera"},
          {"type": "VirtualCameraReferenceSetter", "fields": {"_reference": "FinishCamera"}}]}
      ]})"},
  });
  // Stops the test on a wrong count, since the checks below index the list. Exactly two faults
  // means the valid twins raised none; the asset's fault comes before the scene's.
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("template 'Plain' has no ParticleSystem on its root object"), std::string::npos)
      << faults[0];
  EXPECT_NE(faults[1].find("its object has no VirtualCamera"), std::string::npos) << faults[1];
}

}  // namespace
