#include "play/ShapeTemplate.h"

#include "engine/geometry/Polygon.h"
#include "play/HookObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace wordhook {

using namespace wh;  // the shape types and checks this loader reads authored data into

// ---------------------------------------------------------------- loading

namespace {

using json = nlohmann::json;

constexpr float FIELD_HALF_WIDTH = 4.5f;
constexpr float FIELD_BOTTOM = -8.0f, FIELD_TOP = 8.0f;

struct Reader {
    const std::string& file;
    std::vector<std::string>& errors;
    bool ok = true;

    void Fail(const std::string& field, const std::string& reason) {
        errors.push_back(file + ": " + field + ": " + reason);
        ok = false;
    }
    bool Number(const json& j, const std::string& field, float& out, bool required) {
        if (!j.contains(field.substr(field.rfind('.') + 1))) {
            if (required) Fail(field, "missing");
            return false;
        }
        const json& v = j.at(field.substr(field.rfind('.') + 1));
        if (!v.is_number()) return Fail(field, "not a number"), false;
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e6)
            return Fail(field, "NaN or out of range"), false;
        out = float(d);
        return true;
    }
    bool Point(const json& v, const std::string& field, Vec2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(field, "not a pair of numbers [x, y]"), false;
        double x = v[0].get<double>(), y = v[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
            return Fail(field, "NaN or out of range"), false;
        out = {float(x), float(y)};
        return true;
    }
    void OptPoint(const json& j, const std::string& base, const char* key, Vec2& out) {
        if (j.contains(key)) Point(j[key], base + "." + key, out);
    }
};

bool ParseKind(const std::string& t, ShapeKind& k) {
    static const std::pair<const char*, ShapeKind> kinds[] = {{"box", ShapeKind::Box},
                                                              {"circle", ShapeKind::Circle},
                                                              {"polygon", ShapeKind::Polygon},
                                                              {"arc", ShapeKind::Arc},
                                                              {"star", ShapeKind::Star}};
    for (auto& [name, kind] : kinds)
        if (t == name) return k = kind, true;
    return false;
}

// Reads and checks one shape; `asCollider` refuses mesh-only kinds.
bool ReadShape(Reader& r, const json& j, const std::string& f, bool asCollider, ShapeSpec& s) {
    size_t before = r.errors.size();
    if (!j.is_object()) return r.Fail(f, "not an object"), false;
    if (!j.contains("type") || !j["type"].is_string() ||
        !ParseKind(j["type"].get<std::string>(), s.kind))
        return r.Fail(f + ".type", "must be box, circle, polygon, arc or star"), false;
    if (asCollider && s.kind == ShapeKind::Star)
        return r.Fail(f + ".type", "a star shape is mesh-only"), false;
    r.OptPoint(j, f, "position", s.position);
    r.Number(j, f + ".rotation", s.rotation, false);
    r.Number(j, f + ".depth", s.depth, false);
    r.Number(j, f + ".z", s.z, false);
    if (j.contains("trigger")) {
        if (j["trigger"].is_boolean())
            s.trigger = j["trigger"].get<bool>();
        else
            r.Fail(f + ".trigger", "not true or false");
    }
    if (s.depth <= 0) r.Fail(f + ".depth", "must be positive");
    switch (s.kind) {
        case ShapeKind::Box:
            if (!j.contains("size"))
                r.Fail(f + ".size", "missing");
            else if (r.Point(j["size"], f + ".size", s.size) &&
                     (s.size.x <= 0 || s.size.y <= 0 || s.size.x * s.size.y < 1e-5f))
                r.Fail(f + ".size", "zero area");
            break;
        case ShapeKind::Circle:
            if (r.Number(j, f + ".radius", s.radius, true) && s.radius <= 0.005f)
                r.Fail(f + ".radius", "zero area");
            break;
        case ShapeKind::Polygon: {
            if (!j.contains("vertices") || !j["vertices"].is_array()) {
                r.Fail(f + ".vertices", "missing");
                break;
            }
            for (size_t i = 0; i < j["vertices"].size(); ++i) {
                Vec2 v;
                if (r.Point(j["vertices"][i], f + ".vertices[" + std::to_string(i) + "]", v))
                    s.vertices.push_back(v);
            }
            if (r.errors.size() != before) break;
            PolygonIssue issue = ValidateConvexPolygon(s.vertices);
            if (issue != PolygonIssue::Ok)
                r.Fail(f + ".vertices", std::string(PolygonIssueText(issue)));
            break;
        }
        case ShapeKind::Arc: {
            r.Number(j, f + ".radius", s.radius, true);
            r.Number(j, f + ".thickness", s.thickness, true);
            r.Number(j, f + ".startAngle", s.startAngle, true);
            r.Number(j, f + ".endAngle", s.endAngle, true);
            float segs = float(s.segments);
            r.Number(j, f + ".segments", segs, false);
            s.segments = int(segs);
            if (segs != float(s.segments) || s.segments < 1 || s.segments > 32)
                r.Fail(f + ".segments", "must be a whole number from 1 to 32");
            if (s.thickness <= 0 || s.radius - s.thickness * 0.5f <= 0)
                r.Fail(f + ".thickness", "zero area (needs 0 < thickness < 2 × radius)");
            if (s.endAngle <= s.startAngle || s.endAngle - s.startAngle > 360)
                r.Fail(f + ".endAngle", "must exceed startAngle by at most 360");
            break;
        }
        case ShapeKind::Star: {
            float pts = float(s.points);
            r.Number(j, f + ".points", pts, false);
            s.points = int(pts);
            r.Number(j, f + ".radius", s.radius, true);
            r.Number(j, f + ".innerRadius", s.innerRadius, true);
            if (pts != float(s.points) || s.points < 3 || s.points > 12)
                r.Fail(f + ".points", "must be a whole number from 3 to 12");
            if (s.innerRadius <= 0 || s.radius <= s.innerRadius)
                r.Fail(f + ".innerRadius", "zero area (needs 0 < innerRadius < radius)");
            break;
        }
    }
    if (r.errors.size() != before) return false;
    // Every derived piece must be a valid physics polygon.
    auto pieces = ShapePolygons(s);
    for (size_t i = 0; i < pieces.size(); ++i) {
        PolygonIssue issue = ValidateConvexPolygon(pieces[i]);
        if (issue != PolygonIssue::Ok) {
            r.Fail(pieces.size() > 1 ? f + " piece " + std::to_string(i) : f,
                   std::string(PolygonIssueText(issue)));
            return false;
        }
    }
    return true;
}

// Extent check: the shape, placed at the template's position, must lie in the play field.
void CheckInField(Reader& r, const ShapeSpec& s, Vec2 origin, const std::string& f) {
    RingGroup g = ShapeOutline(s);
    for (Vec2 p : g.outer) {
        Vec2 w = p + origin;
        if (std::fabs(w.x) > FIELD_HALF_WIDTH || w.y < FIELD_BOTTOM || w.y > FIELD_TOP) {
            r.Fail(f, "outside the play field (x within ±4.5, y from −8 to 8)");
            return;
        }
    }
}

}  // namespace

bool LoadShapeTemplate(const std::string& path, ShapeTemplate::Kind kind, ShapeTemplate& out,
                       std::vector<std::string>& errors) {
    out = ShapeTemplate{};
    out.kind = kind;
    out.file = path;
    Reader r{path, errors};
    std::ifstream in(path);
    if (!in) return r.Fail("file", "cannot be read"), false;
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) return r.Fail("file", "not valid JSON"), false;
    if (!j.is_object()) return r.Fail("file", "top level is not an object"), false;
    const char* prefix = kind == ShapeTemplate::Kind::Hook ? "hook_" : "star_";
    std::string stem = std::filesystem::path(path).stem().string();
    if (!j.contains("id") || !j["id"].is_string())
        r.Fail("id", "missing");
    else {
        out.id = j["id"].get<std::string>();
        if (out.id.rfind(prefix, 0) != 0)
            r.Fail("id", std::string("must start with \"") + prefix + "\"");
        else if (out.id != stem)
            r.Fail("id", "must equal the file name \"" + stem + "\"");
    }
    r.OptPoint(j, "", "position", out.position);
    if (kind == ShapeTemplate::Kind::Hook) {
        if (!j.contains("tutorialPos") || !j["tutorialPos"].is_string())
            r.Fail("tutorialPos", "missing");
        else {
            out.tutorialPos = j["tutorialPos"].get<std::string>();
            // The tutorial finds its arrow by this name, so it must be one it knows.
            if (out.tutorialPos !=
                HookObject::TutorialPosName(HookObject::TutorialPosFromName(out.tutorialPos)))
                r.Fail("tutorialPos", "must be Default, Below, Below2, Under, Left, Right or None");
        }
    } else {
        r.Number(j, "rotateSpeed", out.rotateSpeed, false);
    }
    if (!j.contains("colliders") || !j["colliders"].is_array() || j["colliders"].empty()) {
        r.Fail("colliders", "missing or empty");
    } else {
        for (size_t i = 0; i < j["colliders"].size(); ++i) {
            std::string f = "colliders[" + std::to_string(i) + "]";
            ShapeSpec s;
            if (kind == ShapeTemplate::Kind::Star) s.trigger = true;  // a star never pushes letters
            if (ReadShape(r, j["colliders"][i], f, true, s)) {
                CheckInField(r, s, out.position, f);
                out.colliders.push_back(std::move(s));
            }
        }
    }
    if (!j.contains("meshes") || !j["meshes"].is_array() || j["meshes"].empty()) {
        r.Fail("meshes", "missing or empty");
    } else {
        size_t authored = j["colliders"].is_array() ? j["colliders"].size() : 0;
        for (size_t i = 0; i < j["meshes"].size(); ++i) {
            std::string f = "meshes[" + std::to_string(i) + "]";
            const json& m = j["meshes"][i];
            ShapeSpec s;
            if (m.is_object() && m.contains("collider")) {
                const json& c = m["collider"];
                if (!c.is_number_unsigned() || c.get<size_t>() >= authored) {
                    r.Fail(f + ".collider", "not the index of a collider");
                    continue;
                }
                if (out.colliders.size() != authored) continue;  // that collider already failed
                s = out.colliders[c.get<size_t>()];
                r.Number(m, f + ".depth", s.depth, false);
                r.Number(m, f + ".z", s.z, false);
                if (s.depth <= 0) r.Fail(f + ".depth", "must be positive");
                out.meshes.push_back(std::move(s));
            } else if (ReadShape(r, m, f, false, s)) {
                CheckInField(r, s, out.position, f);
                out.meshes.push_back(std::move(s));
            }
        }
    }
    return r.ok;
}

bool LoadShapeTemplates(const std::string& dir, ShapeTemplate::Kind kind,
                        std::vector<ShapeTemplate>& out, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": folder: missing");
        return false;
    }
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    bool ok = true;
    std::set<std::string> ids;
    for (auto& f : files) {
        ShapeTemplate t;
        if (!LoadShapeTemplate(f, kind, t, errors)) {
            ok = false;
            continue;
        }
        if (!ids.insert(t.id).second) {
            errors.push_back(f + ": id: \"" + t.id + "\" is used by another file");
            ok = false;
            continue;
        }
        out.push_back(std::move(t));
    }
    if (files.empty()) {
        errors.push_back(dir + ": folder: holds no .json template");
        ok = false;
    }
    return ok;
}

bool CheckHookAndStarContent(const std::string& contentDir, std::vector<std::string>& errors,
                             std::vector<std::string>* hookIds, std::vector<std::string>* starIds) {
    std::vector<ShapeTemplate> hooks, stars;
    bool a = LoadShapeTemplates(contentDir + "/hooks", ShapeTemplate::Kind::Hook, hooks, errors);
    bool b = LoadShapeTemplates(contentDir + "/stars", ShapeTemplate::Kind::Star, stars, errors);
    for (auto& h : hooks)
        if (hookIds) hookIds->push_back(h.id);
    for (auto& s : stars)
        if (starIds) starIds->push_back(s.id);
    return a && b;
}

}  // namespace wordhook
