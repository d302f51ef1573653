#pragma once
// The game's sound effects, each synthesised from scratch. Every recipe draws its noise from
// the generator it is given, so a fixed seed gives the same file every time.
#include "Dsp.h"

namespace sounds {

Buffer Kick(Rng& rng);
Buffer BodyImpact(Rng& rng, int variant);  // variants 1 to 3
Buffer BalloonPop(Rng& rng);
Buffer CrowdCongrats(Rng& rng);
Buffer CrowdOh(Rng& rng);
Buffer FlagFly(Rng& rng);
Buffer FlagStuck(Rng& rng);
Buffer UIClick(Rng& rng);
// A music loop of four bars for a level look (0 meadow, 1 desert, 2 tundra, 3 autumn), made to
// repeat without a seam: its last sample runs on into its first.
Buffer Music(Rng& rng, int look);

}  // namespace sounds
