/*
 * Checks mesh geometry from three sides: shapes generated by code, data that arrives through
 * stored fields, and vertices bent by blend shapes in a renderer. Stored fields are written
 * through a visitor and checked when the asset is added to the runtime, while direct setters check
 * at the call. Bad data is reported in the log and dropped or ignored, so the tests compare both
 * the messages and what is left of the mesh. The blend shape and setter tests share one small
 * quad.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

struct ShapeCase {
  std::string label;
  // A function, not a finished mesh, so that each shape is built inside the loop under its own
  // trace label.
  std::function<std::unique_ptr<Mesh>()> make;
  // Half sizes: a box of 2 by 4 by 6 has extents 1, 2, 3.
  Vector3 extents;
  float volume;           // of the ideal solid; 0 for open surfaces
  float volumeTolerance;  // relative: faceted shapes fall a little short
};

// Volume enclosed by a triangle mesh (divergence theorem); negative when faces point inwards.
float SignedVolume(const Mesh& m) {
  const auto& v = m.vertices();
  const auto& t = m.triangles();
  // Summed in double, because large terms of opposite sign may cancel out.
  double vol = 0;
  for (size_t i = 0; i < t.size(); i += 3) {
    Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
            c = v[static_cast<size_t>(t[i + 2])];
    // Each triangle forms a tetrahedron with the origin, with a signed volume of a · (b × c) / 6.
    // The parts outside the solid cancel between triangles facing towards and away from the
    // origin.
    vol += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return static_cast<float>(vol);
}

TEST(Mesh, ProceduralShapesAreClosedOutwardAndSized) {
  const float pi = Mathf::PI;
  // The capsule's height of 3 includes its caps: a cylinder 2 long with radius 0.5 plus one whole
  // sphere, 1.571 + 0.524 = 2.094. A cylinder with 48 flat sides falls about 0.3% short of the
  // round one, within its 1%.
  std::vector<ShapeCase> cases = {
      {"box",
       [] {
         return Mesh::CreateBox({2, 4, 6});
       },
       {1, 2, 3},
       48,
       1e-4f},
      {"sphere", [] { return Mesh::CreateSphere(0.5f, 32, 24); }, {0.5f, 0.5f, 0.5f}, 4.0f / 3 * pi * 0.125f, 0.03f},
      {"capsule",
       [] { return Mesh::CreateCapsule(0.5f, 3, 32, 16); },
       {0.5f, 1.5f, 0.5f},
       pi * 0.25f * 2 + 4.0f / 3 * pi * 0.125f,
       0.03f},
      {"cylinder", [] { return Mesh::CreateCylinder(1, 2, 48); }, {1, 1, 1}, 2 * pi, 0.01f},
      {"plane",
       [] {
         return Mesh::CreatePlane({10, 4}, 5);
       },
       {5, 0, 2},
       0,
       0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto m = c.make();
    ASSERT_FALSE(m->triangles().empty());
    ASSERT_EQ(m->triangles().size() % 3, 0u);
    // Asserted, not expected: the loops below index the vertices with these values and would read
    // past the end.
    for (int32_t i : m->triangles()) ASSERT_TRUE(i >= 0 && i < m->vertexCount());
    ASSERT_EQ(m->normals().size(), m->vertices().size());
    ASSERT_EQ(m->uv().size(), m->vertices().size());
    // The outward checks below use positions as directions from the centre, which holds only for
    // shapes centred on the origin.
    EXPECT_NEAR(m->bounds().center.magnitude(), 0, 1e-4f);
    EXPECT_NEAR(m->bounds().extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(m->bounds().extents.y, c.extents.y, 1e-4f);
    EXPECT_NEAR(m->bounds().extents.z, c.extents.z, 1e-4f);

    // Faces and normals point away from the centre (for the plane: up), no face is degenerate,
    // and closed shapes enclose their volume with outward faces.
    Vector3 areaSum;
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
              d = v[static_cast<size_t>(t[i + 2])];
      Vector3 n = Vector3::Cross(b - a, d - a);
      // The length of the cross product is twice the triangle's area, so a value near zero means
      // that corners coincide or lie on one line.
      ASSERT_GT(n.magnitude(), 1e-9f) << "triangle " << i / 3;
      Vector3 out = c.volume > 0 ? (a + b + d) / 3 : Vector3::up();
      ASSERT_GT(Vector3::Dot(n, out), 0) << "triangle " << i / 3 << " faces inwards";
      // Over a closed surface these area vectors add up to zero; a missing triangle leaves its own
      // vector behind.
      areaSum += n;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      ASSERT_NEAR(m->normals()[i].magnitude(), 1, 1e-4f);
      Vector3 out = c.volume > 0 ? v[i] : Vector3::up();
      ASSERT_GT(Vector3::Dot(m->normals()[i], out), 0) << "normal " << i;
    }
    if (c.volume > 0) {
      EXPECT_NEAR(areaSum.magnitude(), 0, 1e-3f) << "the surface has a hole";
      EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.volumeTolerance);
    }
  }
}

TEST(Mesh, ProceduralAssetBuildsOnLoadAndChecksCustomData) {
  Runtime rt;
  LogCapture log;
  // A custom mesh with a bad triangle index and a blend shape of the wrong size.
  auto bad = std::make_unique<Mesh>("Broken");
  // The field's value is an untyped pointer, so each cast must name exactly the type that the mesh
  // stores under that name.
  struct Setter : FieldVisitor {
    void Visit(std::string_view name, FieldRef f) override {
      if (name == "vertices") *static_cast<std::vector<Vector3>*>(f.value) = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
      // The third entry, at position 2, names vertex 7, but there are only vertices 0 to 2.
      if (name == "triangles") *static_cast<std::vector<int32_t>*>(f.value) = {0, 1, 7};
      if (name == "blendShapes") *static_cast<std::vector<BlendShape>*>(f.value) = {{"Bent", {{0, 1, 0}}, {}}};
    }
  } setter;
  // Writing through the visitor bypasses the checks of the setters, so it is up to loading to find
  // the errors.
  bad->VisitFields(setter);
  Mesh* m = rt.AddAsset(std::move(bad));
  EXPECT_TRUE(m->triangles().empty());
  EXPECT_EQ(m->blendShapeCount(), 0);
  EXPECT_TRUE(log.Contains("Mesh 'Broken': triangle index 2 is 7"));
  EXPECT_TRUE(log.Contains("blend shape 'Bent' has 1 offsets for 3 vertices"));
  // The vertices themselves were good: they are kept and still give the bounds.
  EXPECT_EQ(m->bounds(), Bounds::FromMinMax({0, 0, 0}, {1, 0, 1}));

  // A stored procedural shape is generated when it loads.
  auto box = std::make_unique<Mesh>("Crate");
  struct BoxSetter : FieldVisitor {
    void Visit(std::string_view name, FieldRef f) override {
      if (name == "shape") *static_cast<MeshShape*>(f.value) = MeshShape::Box;
      if (name == "size") *static_cast<Vector3*>(f.value) = {2, 2, 2};
    }
  } boxSetter;
  box->VisitFields(boxSetter);
  Mesh* crate = rt.AddAsset(std::move(box));
  // Six faces with four vertices each: corners are not shared, because each face needs its own
  // normal.
  EXPECT_EQ(crate->vertexCount(), 24);
  EXPECT_EQ(crate->bounds().extents, Vector3(1, 1, 1));
}

// A unit quad in the xz plane whose shape 0 lifts the far edge and shape 1 pushes all along x.
std::unique_ptr<Mesh> MakeFlap() {
  auto m = std::make_unique<Mesh>("Flap");
  m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
  // Needs the vertices first, as indices are checked against them. Both triangles wind so that
  // they face up. EXPECT is used because ASSERT returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(m->SetTriangles({0, 1, 2, 1, 3, 2}));
  m->RecalculateNormals();
  EXPECT_TRUE(m->AddBlendShape("Lift", {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}, {0, 2, 0}}));
  EXPECT_TRUE(m->AddBlendShape("Shift", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
  return m;
}

TEST(SkinnedMeshRenderer, BlendShapeWeightsDeformTheDrawnVertices) {
  Runtime rt;
  auto mesh = MakeFlap();
  auto* r = GameObject::Create("Obstacle")->AddComponent<SkinnedMeshRenderer>();
  r->setMesh(mesh.get());
  ASSERT_EQ(r->blendShapeCount(), 2);
  EXPECT_EQ(r->deformedVertices(), mesh->vertices());

  struct Case {
    float lift, shift;
    float farY, x0;  // height of the far edge, x of vertex 0
  };
  // Weights are percentages of the offset: a lift of 50 moves the far edge by half of 2, so 1, and
  // a shift of 25 gives 0.25. Each round replaces the weights of the last, so 100 after 50 gives
  // 2, not 3.
  for (Case c : {Case{0, 0, 0, 0}, Case{50, 0, 1, 0}, Case{100, 0, 2, 0}, Case{100, 25, 2, 0.25f},
                 Case{150, -10, 2, 0}}) {  // weights outside 0..100 are held at the ends
    SCOPED_TRACE(testing::Message() << c.lift << ", " << c.shift);
    r->SetBlendShapeWeight(0, c.lift);
    r->SetBlendShapeWeight(1, c.shift);
    const auto& v = r->deformedVertices();
    EXPECT_NEAR(v[1].y, c.farY, 1e-5f);
    EXPECT_NEAR(v[3].y, c.farY, 1e-5f);
    EXPECT_NEAR(v[0].y, 0, 1e-5f);
    EXPECT_NEAR(v[0].x, c.x0, 1e-5f);
    EXPECT_NEAR(r->localBounds().max().y, c.farY, 1e-5f);
  }
  // The last case set 150 and -10; the clamped values are what is stored.
  EXPECT_EQ(r->GetBlendShapeWeight(0), 100);
  EXPECT_EQ(r->GetBlendShapeWeight(1), 0);
  // The shared mesh is untouched; the lifted quad's normals tilt back towards -z.
  EXPECT_EQ(mesh->vertices()[1], Vector3(0, 0, 1));
  // The far edge is 2 up over a depth of 1, so the normal is (0, 1, -2) divided by its length
  // 2.236, about (0, 0.45, -0.89).
  Vector3 n = r->deformedNormals()[0];
  EXPECT_NEAR(n.magnitude(), 1, 1e-5f);
  EXPECT_LT(n.z, -0.5f);
  EXPECT_GT(n.y, 0.4f);
}

TEST(Mesh, GeometryOfTheWrongCountIsRefusedAndNothingIndexesPastTheVertices) {
  LogCapture log;
  auto mesh = MakeFlap();
  mesh->SetNormals(std::vector<Vector3>(6, Vector3::up()));
  mesh->SetUV({{0, 0}, {1, 1}});
  // The four normals from before the refused call are still there.
  EXPECT_EQ(mesh->normals().size(), 4u);
  EXPECT_TRUE(mesh->uv().empty());
  // Three vertices left: the second triangle names vertex 3, so the triangles go.
  mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  EXPECT_TRUE(mesh->triangles().empty());
  // The blend shapes hold four offsets each and no longer fit three vertices. They go without a
  // message of their own, as the full list of errors below shows.
  EXPECT_EQ(mesh->blendShapeCount(), 0);
  // Even without triangles there must be one normal for each vertex.
  mesh->RecalculateNormals();
  EXPECT_EQ(mesh->normals().size(), 3u);
  EXPECT_EQ(log.texts(LogLevel::Error),
            (std::vector<std::string>{"Mesh 'Flap': 6 normals for 4 vertices; ignored",
                                      "Mesh 'Flap': 2 uvs for 4 vertices; ignored",
                                      "Mesh 'Flap': the triangles use vertex 3 of 3; triangles dropped"}));
  // New vertices that keep every index in range keep the triangles.
  auto kept = MakeFlap();
  // The highest index in use is 3, so a fifth vertex does no harm.
  kept->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}});
  EXPECT_EQ(kept->triangles().size(), 6u);
}

TEST(SkinnedMeshRenderer, WrongShapeIndexIsReportedAndIgnored) {
  Runtime rt;
  LogCapture log;
  auto mesh = MakeFlap();
  auto* r = GameObject::Create("Fence")->AddComponent<SkinnedMeshRenderer>();
  r->SetBlendShapeWeight(0, 100);  // no mesh yet
  r->setMesh(mesh.get());
  // With two shapes, 2 is the first index past the end.
  r->SetBlendShapeWeight(2, 100);
  r->SetBlendShapeWeight(-1, 100);
  EXPECT_EQ(r->GetBlendShapeWeight(5), 0);
  EXPECT_EQ(r->deformedVertices(), mesh->vertices());
  auto errors = log.texts(LogLevel::Error);
  // Three refused writes and one refused read. Asserted because the list is indexed next.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "SetBlendShapeWeight: blend shape 0 does not exist on 'Fence' (mesh 'none' has 0)");
  EXPECT_EQ(errors[1], "SetBlendShapeWeight: blend shape 2 does not exist on 'Fence' (mesh 'Flap' has 2)");
  EXPECT_EQ(errors[3], "GetBlendShapeWeight: blend shape 5 does not exist on 'Fence' (mesh 'Flap' has 2)");
}

}  // namespace
