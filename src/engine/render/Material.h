// A material: which shader draws a surface and the named colour and float
// properties that shader reads ("_Color", "_SkyColor", "_Exponent1", ...).
// Materials are shared assets; a renderer that needs its own look makes a
// per-object copy (MeshRenderer::material()) so the asset stays untouched.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Color.h"

namespace engine {

class Material {
  public:
    static constexpr const char* kColorProperty = "_Color";

    Material() = default;
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}

    // A copy with its own properties, named like the original plus " (Instance)".
    static std::shared_ptr<Material> CopyOf(const Material& original);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // A process-wide number for a property name, for code that looks the same
    // property up every frame.
    static int PropertyToID(std::string_view propertyName);
    static const std::string& PropertyName(int id);

    bool HasProperty(std::string_view propertyName) const;
    bool HasProperty(int id) const { return HasProperty(PropertyName(id)); }

    // A colour property that was never set reads as transparent black, a float as 0.
    void SetColor(std::string_view propertyName, Color value);
    void SetColor(int id, Color value) { SetColor(PropertyName(id), value); }
    Color GetColor(std::string_view propertyName) const;
    Color GetColor(int id) const { return GetColor(PropertyName(id)); }
    void SetFloat(std::string_view propertyName, float value);
    void SetFloat(int id, float value) { SetFloat(PropertyName(id), value); }
    float GetFloat(std::string_view propertyName) const;
    float GetFloat(int id) const { return GetFloat(PropertyName(id)); }

    // The main colour ("_Color"); white when the material has none, so an
    // unset material draws the mesh's own vertex colours.
    Color color() const;
    void SetMainColor(Color value) { SetColor(kColorProperty, value); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    // Rises on every property change, so a renderer can tell a material it
    // already uploaded has changed.
    uint64_t revision() const { return revision_; }

  private:
    std::string name_;
    std::string shader_ = "Standard";
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    uint64_t revision_ = 0;
};

}  // namespace engine
