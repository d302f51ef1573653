/*
 * Reports an app activation to the social SDK, at once if it is already initialised, otherwise
 * from the callback handed to Initialize.
 */
#include "game/Scripts/Gameplay/SocialInit.h"

#include "engine/core/PlatformLog.h"
#include "engine/data/TypeRegistry.h"
#include "engine/sdk/Social.h"

void SocialInit::Awake() {
  engine::Social& social = engine::Social::Current();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  social.Initialize(engine::Bind<&SocialInit::InitCallback>(this), engine::Bind<&SocialInit::OnHideShow>(this));
}

void SocialInit::InitCallback() {
  engine::Social& social = engine::Social::Current();
  // Asked again here because the callback carries no result of its own.
  if (social.IsInitialized())
    social.ActivateApp();
  else
    engine::PlatformLog::Info("Failed to initialize the social SDK");
}

ENGINE_REGISTER_TYPE(SocialInit)
