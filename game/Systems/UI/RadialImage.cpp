#include "game/Systems/UI/RadialImage.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

const std::string RadialImage::Width = "_Width";
const std::string RadialImage::Height = "_Height";

void RadialImage::OnEnable() {
  Image::OnEnable();
  if (engine::RectTransform* r = rectTransform()) {
    SetMaterialFloat(Width, r->rect().width);
    SetMaterialFloat(Height, r->rect().height);
  }
}

ENGINE_REGISTER_TYPE(RadialImage)
