/*
 * Checks how renderers find their property values and how they report their bounds. A value is
 * looked up in the renderer's own property block first, then in its material, and last in the
 * fallback passed by the caller. Blocks are copied in and out, so editing one has no effect on a
 * renderer until it is set again. The bounds tests compare hand-worked boxes with those of a mesh
 * under a scaled, turned parent and of a line with width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

// Looked up once, before any renderer exists, the way game classes hold their ids.
const int kColor = Shader::PropertyToID("_Color");
const int kTransparency = Shader::PropertyToID("_Transparency");

TEST(Shader, PropertyIdsAreStablePerName) {
  EXPECT_EQ(Shader::PropertyToID("_Color"), kColor);
  EXPECT_NE(kColor, kTransparency);
  EXPECT_EQ(Shader::PropertyName(kTransparency), "_Transparency");
  // An id that was never handed out gives an empty name instead of a failure.
  EXPECT_EQ(Shader::PropertyName(-1), "");
  EXPECT_NE(Shader::PropertyToID("_color"), kColor);  // names are case-sensitive
}

TEST(MaterialPropertyBlock, OverridesOneRendererWithoutTouchingTheSharedMaterial) {
  Runtime rt;
  auto* mat = rt.AddAsset(std::make_unique<Material>("Balloon", "Lit"));
  mat->SetColor(kColor, Color::white());
  mat->SetFloat(kTransparency, 1);
  auto mesh = Mesh::CreateSphere();
  MeshRenderer* r[3];
  // The loop variable is a reference to the pointer, so the assignment fills the array itself.
  for (auto*& each : r) {
    each = GameObject::Create("Balloon")->AddComponent<MeshRenderer>();
    each->setMesh(mesh.get());
    each->setMaterial(mat);
  }

  MaterialPropertyBlock block;
  block.SetColor(kColor, Color::red());
  r[0]->SetPropertyBlock(block);
  block.SetColor(kColor, Color::blue());  // the renderer holds a copy: this does not reach it yet
  block.SetFloat("_Transparency", 0.25f);
  // The same block object now carries blue and a transparency, while the first renderer keeps the
  // red it was given earlier.
  r[1]->SetPropertyBlock(block);

  EXPECT_EQ(r[0]->ResolveColor(kColor), Color::red());
  EXPECT_EQ(r[0]->ResolveFloat(kTransparency), 1);  // not in its block: the material's
  EXPECT_EQ(r[1]->ResolveColor(kColor), Color::blue());
  EXPECT_EQ(r[1]->ResolveFloat(kTransparency), 0.25f);
  EXPECT_EQ(r[2]->ResolveColor(kColor), Color::white());
  EXPECT_FALSE(r[2]->HasPropertyBlock());
  EXPECT_EQ(mat->color(), Color::white());
  EXPECT_EQ(mat->GetFloat("_Transparency"), 1);

  // Reading a block back gives the renderer's values; an empty block removes the overrides.
  MaterialPropertyBlock read;
  r[1]->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor(kColor), Color::blue());
  EXPECT_EQ(read.GetFloat(kTransparency), 0.25f);
  // A missing float reads as 0, so HasFloat is what tells an absent property from a stored zero.
  EXPECT_FALSE(read.HasFloat(Shader::PropertyToID("_Glow")));
  EXPECT_EQ(read.GetFloat(Shader::PropertyToID("_Glow")), 0);
  read.Clear();
  // Clearing the local block alone would change nothing on the renderer; setting the empty one is
  // what lets the material's values show again.
  r[1]->SetPropertyBlock(read);
  EXPECT_EQ(r[1]->ResolveColor(kColor), Color::white());

  // A change of the shared material shows on every renderer without an override.
  mat->SetColor("_Color", Color::green());
  EXPECT_EQ(r[1]->ResolveColor(kColor), Color::green());
  EXPECT_EQ(r[0]->ResolveColor(kColor), Color::red());
  // Swapping the material keeps the block.
  auto* fade = rt.AddAsset(std::make_unique<Material>("Fade", "Transparent"));
  r[0]->setMaterial(fade);
  EXPECT_EQ(r[0]->ResolveColor(kColor), Color::red());
  // The block holds only a colour and the new material was given no transparency, so the caller's
  // fallback of 0.5 is returned. The old material's 1 must not linger after the swap.
  EXPECT_EQ(r[0]->ResolveFloat(kTransparency, 0.5f), 0.5f);
}

TEST(MaterialPropertyBlock, RewritingAKnownPropertyKeepsItsSlot) {
  MaterialPropertyBlock b;
  b.SetFloat(kTransparency, 1);
  b.SetColor(kColor, Color::red());
  // The last pass writes 9 / 10, the 0.9 checked below. Ten writes leave one entry, so a block
  // that is updated constantly does not grow.
  for (int i = 0; i < 10; ++i) b.SetFloat(kTransparency, static_cast<float>(i) / 10);
  EXPECT_EQ(b.floats().size(), 1u);
  EXPECT_EQ(b.GetFloat(kTransparency), 0.9f);
  EXPECT_EQ(b.colors().size(), 1u);
}

TEST(Renderer, WorldBoundsFollowTheTransformChain) {
  Runtime rt;
  auto mesh = Mesh::CreateBox({2, 2, 2});
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->setLocalPosition({10, 0, 0});
  parent->transform()->setLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("Crate", parent->transform());
  // The parent's scale applies to this offset as well: y = 1 becomes 2 in the world, and x stays
  // at the parent's 10. That gives the expected centre (10, 2, 0).
  child->transform()->setLocalPosition({0, 1, 0});
  child->transform()->setLocalEulerAngles({0, 45, 0});
  auto* r = child->AddComponent<MeshRenderer>();
  r->setMesh(mesh.get());

  Bounds b = r->bounds();
  // Half-size 2 after scaling, turned 45° about y: 2·(cos 45° + sin 45°) = 2√2 across x and z.
  EXPECT_NEAR(b.center.x, 10, 1e-4f);
  EXPECT_NEAR(b.center.y, 2, 1e-4f);
  EXPECT_NEAR(b.extents.x, 2 * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(b.extents.y, 2, 1e-4f);
  EXPECT_NEAR(b.extents.z, 2 * std::sqrt(2.0f), 1e-4f);
  // The matrix agrees with the transform's own point mapping.
  Matrix4x4 m = LocalToWorldMatrix(*child->transform());
  Vector3 p{0.3f, -1, 0.7f};
  Vector3 a = m.MultiplyPoint3x4(p), e = child->transform()->TransformPoint(p);
  EXPECT_NEAR((a - e).magnitude(), 0, 1e-4f);
  // Sending the mapped point back through the inverse must return the starting point, which checks
  // translation, rotation and scale together.
  EXPECT_NEAR((m.inverse().MultiplyPoint3x4(a) - p).magnitude(), 0, 1e-4f);

  // Without a mesh: a point at the object's position.
  r->setMesh(nullptr);
  EXPECT_EQ(r->bounds().size(), Vector3::zero());
  EXPECT_NEAR((r->bounds().center - Vector3(10, 2, 0)).magnitude(), 0, 1e-4f);
}

TEST(LineRenderer, TwoPointLineInWorldOrLocalSpace) {
  Runtime rt;
  LogCapture log;
  GameObject* g = GameObject::Create("String");
  // The object is placed away from the origin so that the two modes give different answers; in
  // world space this position must have no effect on the line.
  g->transform()->setPosition({0, 5, 0});
  auto* line = g->AddComponent<LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);
  line->setWidth(0.2f);
  line->SetPosition(0, {1, 0, 0});
  line->SetPosition(1, {1, 4, 0});
  EXPECT_EQ(line->GetWorldPosition(1), Vector3(1, 4, 0));
  // The bounds grow by half the width, 0.1, on each side: x starts at 1 - 0.1 = 0.9, and y runs
  // from -0.1 to 4.1.
  Bounds b = line->bounds();
  EXPECT_NEAR(b.min().x, 0.9f, 1e-5f);
  EXPECT_NEAR(b.max().y, 4.1f, 1e-5f);
  EXPECT_NEAR(b.min().y, -0.1f, 1e-5f);

  // The stored points stay the same and are just read differently: the end at y = 4 is now
  // relative to the object at y = 5, hence 9, and 9.1 with half the width.
  line->setUseWorldSpace(false);
  EXPECT_EQ(line->GetWorldPosition(1), Vector3(1, 9, 0));
  EXPECT_NEAR(line->bounds().max().y, 9.1f, 1e-5f);

  line->SetPosition(2, {0, 0, 0});
  // Reading outside the line gives zero and logs an error, which together with the refused write
  // above makes the two errors counted at the end.
  EXPECT_EQ(line->GetPosition(-1), Vector3::zero());
  EXPECT_TRUE(log.Contains("LineRenderer.SetPosition: point 2 is outside the line of 'String' (2 points)"));
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 2u);
}

}  // namespace
