/*
 * Keeps a material's named colours, floats and textures in lists searched from front to back.
 * Getters add nothing and return a default for an unknown name, while setters update the entry or
 * append one. The texture setters share TextureSlot, so image, scale and offset can be set in any
 * order.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace wh {
namespace {
template <class V>
auto Find(V& v, std::string_view name) {
    return std::find_if(v.begin(), v.end(), [&](auto& p) { return p.first == name; });
}
bool Finite(Color c) {
    return IsFinite(c.r) && IsFinite(c.g) && IsFinite(c.b) && IsFinite(c.a);
}
}  // namespace

Color Material::GetColor(std::string_view name) const {
    auto it = Find(colors_, name);
    return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view name, Color c) {
    // A rejected colour leaves the old value in place and does not create the property.
    if (!Finite(c)) return;
    auto it = Find(colors_, name);
    if (it == colors_.end())
        colors_.emplace_back(std::string(name), c);
    else
        it->second = c;
}

bool Material::HasColor(std::string_view name) const {
    return Find(colors_, name) != colors_.end();
}

float Material::GetFloat(std::string_view name) const {
    auto it = Find(floats_, name);
    // An unknown name and a stored 0 look alike here; HasFloat tells them apart.
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float v) {
    if (!IsFinite(v)) return;
    auto it = Find(floats_, name);
    if (it == floats_.end())
        floats_.emplace_back(std::string(name), v);
    else
        it->second = v;
}

bool Material::HasFloat(std::string_view name) const {
    return Find(floats_, name) != floats_.end();
}

const TextureProperty* Material::FindTexture(std::string_view name) const {
    // The result points into the list, so don't hold it across a setter that may append a texture.
    for (auto& t : textures_)
        if (t.name == name) return &t;
    return nullptr;
}

bool Material::HasTexture(std::string_view name) const {
    // True even without an image: setting just a scale or offset creates the entry.
    return FindTexture(name) != nullptr;
}

TextureProperty& Material::TextureSlot(std::string_view name) {
    for (auto& t : textures_)
        if (t.name == name) return t;
    // Scale 1 and offset 0 match what the getters return for an unknown name, so creating the
    // entry changes no reading.
    textures_.push_back({std::string(name), nullptr, {1, 1}, {0, 0}});
    return textures_.back();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto* t = FindTexture(name);
    return t ? t->texture : nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    TextureSlot(name).texture = std::move(t);
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    auto* t = FindTexture(name);
    return t ? t->scale : Vec2{1, 1};
}

void Material::SetTextureScale(std::string_view name, Vec2 s) {
    // The check comes before TextureSlot, so a non-finite scale cannot create an entry.
    if (IsFinite(s)) TextureSlot(name).scale = s;
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    auto* t = FindTexture(name);
    return t ? t->offset : Vec2{0, 0};
}

void Material::SetTextureOffset(std::string_view name, Vec2 o) {
    if (IsFinite(o)) TextureSlot(name).offset = o;
}

}  // namespace wh
