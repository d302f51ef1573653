#include "app/SimulateWindow.h"

#include "app/SimulateGame.h"
#include "frontend/FramePacer.h"
#include "frontend/Frontend.h"

namespace thudder {

bool PlayFlightOnScreen(const std::filesystem::path& content, const FlightSpec& flight, FlightResult& result,
                        std::vector<FlightHit>& hits, std::string& error) {
  SimulateGame game;
  // The window comes before the content, so the canvases fit it from their first frame.
  std::unique_ptr<frontend::Frontend> window = frontend::Frontend::Open({}, game.runtime(), error);
  if (!window) return false;
  if (!game.Load(content, error)) return false;
  frontend::FramePacer pacer;
  result = PlayFlight(game, flight, &hits, [&] {
    if (!window->PumpEvents()) return false;
    window->Draw();
    window->Present();
    pacer.Wait();
    // Paused (Esc, focus lost): no frame runs until it resumes.
    while (window->paused()) {
      if (!window->PumpEvents()) return false;
      window->Draw();
      window->Present();
      pacer.Wait();
    }
    return true;
  });
  return true;
}

}  // namespace thudder
