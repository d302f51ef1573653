/*
 * Looks up two shader property ids during static initialization and, after the base image's own
 * activation, writes the rectangle's current width and height to the material.
 */
#include "game/Systems/UI/RadialImage.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Shader.h"
#include "engine/ui/RectTransform.h"

const int RadialImage::Width = engine::Shader::PropertyToID("_Width");
const int RadialImage::Height = engine::Shader::PropertyToID("_Height");

void RadialImage::OnEnable() {
  Image::OnEnable();
  if (engine::RectTransform* r = rectTransform()) {
    SetMaterialFloat(Width, r->rect().width);
    SetMaterialFloat(Height, r->rect().height);
  }
}

ENGINE_REGISTER_TYPE(RadialImage)
