/*
 * Checks what a material answers when asked for a property by name, and how renderers share one
 * material or split from it. The first three tests work on a bare `Material`: they read, set and
 * read back, with no scene at all. The last two need the fixture's runtime, since they put
 * `MeshRenderer` components on objects: both renderers start on one shared material, then one asks
 * for its own copy or the shared one is changed in place. No GL context is opened, as the checks
 * read values and not pixels.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wh {
namespace {

TEST(Material, AbsentPropertiesReadAsNeutralValues) {
    Material m(ShaderKind::Letter);
    EXPECT_EQ(m.MainColor(), Color::White());
    EXPECT_EQ(m.GetColor("_DecalColor"), Color::White());
    EXPECT_EQ(m.GetFloat("_Decal"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.GetTextureScale("_DecalTex"), Vec2(1, 1));
    EXPECT_EQ(m.GetTextureOffset("_DecalTex"), Vec2(0, 0));
}

TEST(Material, NamedPropertiesKeepTheirValues) {
    Material m(ShaderKind::Letter);
    auto tex = Texture::FromPixels(2, 2);
    m.SetMainColor({1, 0, 0, 1});
    m.SetTexture("_MainTex", tex);
    m.SetTextureScale("_MainTex", {2, 3});
    m.SetTextureOffset("_DecalTex", {0.25f, 7.5f});
    m.SetColor("_DecalColor", {0, 1, 0, 0.5f});
    m.SetFloat("_Decal", 0.75f);
    EXPECT_EQ(m.MainColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(2, 3));
    EXPECT_EQ(m.GetTextureOffset("_DecalTex"), Vec2(0.25f, 7.5f));
    EXPECT_EQ(m.GetTextureScale("_DecalTex"), Vec2(1, 1));  // offset alone leaves the scale neutral
    EXPECT_EQ(m.GetColor("_DecalColor"), (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(m.GetFloat("_Decal"), 0.75f);
}

TEST(Material, NonFiniteValuesLeaveThePropertyUnchanged) {
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float b : bad) {
        // A fresh material for each bad value, so a value let through by one round can't hide in
        // the next.
        Material m;
        m.SetFloat("_Decal", 0.5f);
        m.SetTextureOffset("_DecalTex", {1, 2});
        m.SetColor("_DecalColor", {0.1f, 0.2f, 0.3f, 1});
        m.SetFloat("_Decal", b);
        m.SetTextureOffset("_DecalTex", {b, 0});
        // The scale was not set before, so a refused value must leave it reading as the neutral
        // (1, 1). The finite 0 beside the bad component must not be stored either: the pair is
        // taken whole or not at all.
        m.SetTextureScale("_DecalTex", {0, b});
        m.SetColor("_DecalColor", {b, 0, 0, 1});
        EXPECT_EQ(m.GetFloat("_Decal"), 0.5f);
        EXPECT_EQ(m.GetTextureOffset("_DecalTex"), Vec2(1, 2));
        EXPECT_EQ(m.GetTextureScale("_DecalTex"), Vec2(1, 1));
        EXPECT_EQ(m.GetColor("_DecalColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
    }
}

using RendererMaterial = test::RenderFixture;

TEST_F(RendererMaterial, OwnInstanceChangesOnlyThatRenderer) {
    auto shared = Material::Create(ShaderKind::Letter);
    shared->SetFloat("_Decal", 0.2f);
    auto mesh = Mesh::Quad(1, 1);
    auto* a = Object::Create("A")->AddComponent<MeshRenderer>(mesh, shared);
    auto* b = Object::Create("B")->AddComponent<MeshRenderer>(mesh, shared);
    // `GetMaterial` is what splits `a` from the shared material; `SharedMaterial` only reads which
    // one is in use. The copy starts from the shared values, which is why its shader is still
    // Letter below.
    a->GetMaterial().SetTextureOffset("_DecalTex", {3, 0});
    a->GetMaterial().SetFloat("_Decal", 1);
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_EQ(shared->GetFloat("_Decal"), 0.2f);
    EXPECT_EQ(shared->GetTextureOffset("_DecalTex"), Vec2(0, 0));
    EXPECT_NE(a->SharedMaterial(), shared);
    EXPECT_EQ(a->SharedMaterial()->GetFloat("_Decal"), 1.0f);
    EXPECT_EQ(a->SharedMaterial()->Shader(), ShaderKind::Letter);
    // The instance is made once: later calls change the same copy.
    Material* first = &a->GetMaterial();
    // Compared by address: a second copy with equal values would fail here.
    EXPECT_EQ(first, &a->GetMaterial());
}

TEST_F(RendererMaterial, ChangingTheSharedMaterialReachesEveryRendererUsingIt) {
    auto shared = Material::Create(ShaderKind::Lit);
    auto mesh = Mesh::Quad(1, 1);
    auto* a = Object::Create("A")->AddComponent<MeshRenderer>(mesh, shared);
    auto* b = Object::Create("B")->AddComponent<MeshRenderer>(mesh, shared);
    shared->SetMainColor({0, 0, 1, 1});
    EXPECT_EQ(a->SharedMaterial()->MainColor(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(b->SharedMaterial()->MainColor(), (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace wh
