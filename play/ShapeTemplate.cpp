/*
 * Turns the hook and star JSON files of a content folder into ShapeTemplates, checking them on the
 * way. A folder load goes file by file, each file through its id, position and kind's own fields,
 * then colliders, then meshes. Faults are added to a shared error list and reading goes on where
 * it can, so one run reports many; success means that the error count has not grown. Order
 * matters: the position must be known before anything is tested against the play field, and the
 * colliders before the meshes that refer to them by index.
 */
#include "play/ShapeTemplate.h"

#include "engine/core/ContentFiles.h"
#include "engine/core/JsonReader.h"
#include "engine/geometry/Polygon.h"
#include "play/HookObject.h"

#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace wordhook {

using namespace wh;  // the shape types and checks this loader reads authored data into

namespace {

// The limits are inclusive: x = 4.5 passes. CheckInField and ReadTutorialTarget both test against
// them and spell the numbers out in their messages, so change those texts too.
constexpr float FIELD_HALF_WIDTH = 4.5f;
constexpr float FIELD_BOTTOM = -8.0f, FIELD_TOP = 8.0f;
constexpr double LIMIT = 1e6;  // no authored length or angle comes near it

// ---------------------------------------------------------------- values

// An optional number or point keeps its default when absent.
void OptNumber(const JsonNode& n, const char* name, float& out) {
    // A field that is present but refused leaves `out` alone as well, so the checks that follow
    // then work on the default.
    if (!n.Has(name)) return;
    if (auto v = n.Number(name, -LIMIT, LIMIT)) out = float(*v);
}

// The result tells the caller whether `out` really was read, so that it compares values with each
// other only when they came from the file.
bool NeedNumber(const JsonNode& n, const char* name, float& out) {
    auto v = n.Number(name, -LIMIT, LIMIT);
    if (v) out = float(*v);
    return v.has_value();
}

void OptPoint(const JsonNode& n, const char* name, Vec2& out) {
    if (!n.Has(name)) return;
    if (auto v = ReadVec2(n, name, LIMIT)) out = *v;
}

void OptCount(const JsonNode& n, const char* name, int min, int max, int& out) {
    if (!n.Has(name)) return;
    if (auto v = n.Int(name, min, max)) out = int(*v);
}

// ---------------------------------------------------------------- fields

// The fields one kind of object takes, for the message that names a field it does not.
struct FieldSet {
    const char* what;  // "a box collider"
    std::vector<const char*> names;
};

std::string FieldList(const FieldSet& set) {
    std::string list;
    for (size_t i = 0; i < set.names.size(); ++i) {
        // The last name is joined with "and", the others with commas: collider, depth, z gives
        // "collider, depth and z"; a single name gets no separator.
        if (i > 0) list += i + 1 == set.names.size() ? " and " : ", ";
        list += set.names[i];
    }
    return list;
}

// A misspelt or misplaced field would be passed over and its default used in silence: each
// field that `set` does not take is an error of its own.
void CheckFields(const JsonNode& n, const FieldSet& set) {
    // A node that is no object has no field names to check, and Json() is asked for only once the
    // node is known to be valid.
    if (!n.Valid() || !n.Json().is_object()) return;
    for (auto it = n.Json().begin(); it != n.Json().end(); ++it) {
        bool known = false;
        for (const char* name : set.names) known = known || it.key() == name;
        if (!known)
            n.FieldError(it.key().c_str(),
                         std::string("unknown field: ") + set.what + " takes " + FieldList(set));
    }
}

// What a shape of `kind` takes; the tables are in ShapeKind's order (a star is never a
// collider: it is refused before its fields are looked at).
const FieldSet& ShapeFields(ShapeKind kind, bool asCollider) {
    // Both tables are static because the function returns a reference into them. The star entry
    // here is never used for a message but keeps the collider table as long as the mesh table.
    static const FieldSet collider[] = {
        {"a box collider", {"type", "position", "rotation", "size", "depth", "z", "trigger"}},
        {"a circle collider",
         {"type", "position", "rotation", "radius", "segments", "depth", "z", "trigger"}},
        {"a polygon collider",
         {"type", "position", "rotation", "vertices", "depth", "z", "trigger"}},
        {"an arc collider",
         {"type", "position", "rotation", "radius", "thickness", "startAngle", "endAngle",
          "segments", "depth", "z", "trigger"}},
        {"a star collider", {"type"}}};
    // No mesh takes "trigger", so writing it on one is reported as an unknown field.
    static const FieldSet mesh[] = {
        {"a box mesh", {"type", "position", "rotation", "size", "depth", "z"}},
        {"a circle mesh", {"type", "position", "rotation", "radius", "segments", "depth", "z"}},
        {"a polygon mesh", {"type", "position", "rotation", "vertices", "depth", "z"}},
        {"an arc mesh",
         {"type", "position", "rotation", "radius", "thickness", "startAngle", "endAngle",
          "segments", "depth", "z"}},
        {"a star mesh",
         {"type", "position", "rotation", "points", "radius", "innerRadius", "depth", "z"}}};
    // The kind is used as an index without a range check: a new ShapeKind needs an entry in both
    // tables, at its own place in the order, or this reads the wrong entry or past the end.
    return (asCollider ? collider : mesh)[int(kind)];
}

bool ParseKind(const std::string& t, ShapeKind& k) {
    static const std::pair<const char*, ShapeKind> kinds[] = {{"box", ShapeKind::Box},
                                                              {"circle", ShapeKind::Circle},
                                                              {"polygon", ShapeKind::Polygon},
                                                              {"arc", ShapeKind::Arc},
                                                              {"star", ShapeKind::Star}};
    // The match is exact, case included. An unknown name leaves `k` as it was, so the caller must
    // look at the result first.
    for (auto& [name, kind] : kinds)
        if (t == name) return k = kind, true;
    return false;
}

// ---------------------------------------------------------------- one shape

void ReadBox(const JsonNode& n, ShapeSpec& s) {
    auto size = ReadVec2(n, "size", LIMIT);
    if (!size) return;
    s.size = *size;
    // The signs are tested on their own because −1 × −1 gives a positive area. The product then
    // catches slivers: 0.002 × 0.004 is 0.000008, below the limit, although both sides are
    // positive.
    if (s.size.x <= 0 || s.size.y <= 0 || s.size.x * s.size.y < 1e-5f)
        n.FieldError("size", "zero area");
}

void ReadCircle(const JsonNode& n, ShapeSpec& s) {
    if (NeedNumber(n, "radius", s.radius) && s.radius <= 0.005f)
        n.FieldError("radius", "zero area");
    // The range of 1 to 32 therefore allows 4 to 128 sides.
    OptCount(n, "segments", 1, 32, s.segments);  // the mesh's smoothness: 4 × segments sides
}

void ReadPolygon(const JsonNode& n, ShapeSpec& s) {
    JsonNode vertices = n.Array("vertices");
    if (!vertices.Valid()) return;
    size_t before = n.ErrorCount();
    for (size_t i = 0; i < vertices.Size(); ++i)
        if (auto v = AsVec2(vertices.At(i), LIMIT)) s.vertices.push_back(*v);
    // With a vertex missing, the list describes another shape: a square with one unreadable corner
    // would be judged as a triangle and could pass.
    if (n.ErrorCount() != before) return;
    PolygonIssue issue = ValidateConvexPolygon(s.vertices);
    if (issue != PolygonIssue::Ok) vertices.Error(std::string(PolygonIssueText(issue)));
}

void ReadArc(const JsonNode& n, ShapeSpec& s) {
    // The single & is deliberate: both reads run even when the first fails, so a file lacking both
    // fields gets both errors at once. With && the second would stay hidden until the first was
    // corrected.
    bool sized = NeedNumber(n, "radius", s.radius) & NeedNumber(n, "thickness", s.thickness);
    bool angled = NeedNumber(n, "startAngle", s.startAngle) & NeedNumber(n, "endAngle", s.endAngle);
    OptCount(n, "segments", 1, 32, s.segments);
    // The radius runs along the middle of the band, so the inner edge lies at radius − thickness /
    // 2. Radius 1 with thickness 0.4 leaves an inner edge at 0.8; thickness 2 brings it to 0 and
    // is refused.
    if (sized && (s.thickness <= 0 || s.radius - s.thickness * 0.5f <= 0))
        n.FieldError("thickness", "zero area (needs 0 < thickness < 2 × radius)");
    // Angles are not wrapped: an arc across zero is written 350 to 370, since 350 to 10 is
    // refused. 0 to 360, a full ring, is the widest allowed.
    if (angled && (s.endAngle <= s.startAngle || s.endAngle - s.startAngle > 360))
        n.FieldError("endAngle", "must exceed startAngle by at most 360");
}

void ReadStarShape(const JsonNode& n, ShapeSpec& s) {
    OptCount(n, "points", 3, 12, s.points);
    // Both radii are read whatever the first gives, as in ReadArc, and compared only when both are
    // there. Equal radii are refused too.
    bool sized = NeedNumber(n, "radius", s.radius) & NeedNumber(n, "innerRadius", s.innerRadius);
    if (sized && (s.innerRadius <= 0 || s.radius <= s.innerRadius))
        n.FieldError("innerRadius", "zero area (needs 0 < innerRadius < radius)");
}

// Every convex piece the shape is made of must be a valid physics polygon.
bool PiecesAreValid(const JsonNode& n, const ShapeSpec& s) {
    // Meshes go through this check as well as colliders, since ReadShape calls it for both. It
    // stops at the first bad piece, and names the piece's index only when there are several.
    auto pieces = ShapePolygons(s);
    for (size_t i = 0; i < pieces.size(); ++i) {
        PolygonIssue issue = ValidateConvexPolygon(pieces[i]);
        if (issue == PolygonIssue::Ok) continue;
        std::string what(PolygonIssueText(issue));
        n.Error(pieces.size() > 1 ? "piece " + std::to_string(i) + ": " + what : what);
        return false;
    }
    return true;
}

// Reads and checks one shape; `asCollider` refuses mesh-only kinds.
bool ReadShape(const JsonNode& n, bool asCollider, ShapeSpec& s) {
    size_t before = n.ErrorCount();
    auto type = n.String("type");
    // Without a type there is no telling which fields belong here, so the rest of the shape is
    // left unread.
    if (!type) return false;
    if (!ParseKind(*type, s.kind)) {
        n.FieldError("type", "must be box, circle, polygon, arc or star");
        return false;
    }
    // Refused before CheckFields, whose star collider entry knows only "type" and would report
    // every other field of the star as unknown.
    if (asCollider && s.kind == ShapeKind::Star) {
        n.FieldError("type", "a star shape is mesh-only");
        return false;
    }
    CheckFields(n, ShapeFields(s.kind, asCollider));
    OptPoint(n, "position", s.position);
    OptNumber(n, "rotation", s.rotation);
    OptNumber(n, "depth", s.depth);
    OptNumber(n, "z", s.z);
    if (n.Has("trigger"))
        if (auto t = n.Bool("trigger")) s.trigger = *t;
    // Tested after the optional read, so it covers the default and the authored depth alike.
    if (s.depth <= 0) n.FieldError("depth", "must be positive");
    switch (s.kind) {
        case ShapeKind::Box:
            ReadBox(n, s);
            break;
        case ShapeKind::Circle:
            ReadCircle(n, s);
            break;
        case ShapeKind::Polygon:
            ReadPolygon(n, s);
            break;
        case ShapeKind::Arc:
            ReadArc(n, s);
            break;
        case ShapeKind::Star:
            ReadStarShape(n, s);
            break;
    }
    // The pieces are built only from fields that passed: after a refused size or angle
    // ShapePolygons would work on values already known to be bad. An unknown field is enough to
    // fail the shape.
    return n.ErrorCount() == before && PiecesAreValid(n, s);
}

// The shape, placed at the template's position, must lie in the play field.
void CheckInField(const JsonNode& n, const ShapeSpec& s, Vec2 origin) {
    // Testing the outline's points is enough: the field is a rectangle, so a straight edge between
    // two points inside it cannot leave it.
    for (Vec2 p : ShapeOutline(s).outer) {
        Vec2 w = p + origin;
        // With the template at x = 3, a point at 1.5 lands on 4.5 and passes, while one at 2 lands
        // on 5 and fails. The first point outside ends the check, so a shape gets one such error,
        // not one for each point.
        if (std::fabs(w.x) > FIELD_HALF_WIDTH || w.y < FIELD_BOTTOM || w.y > FIELD_TOP) {
            n.Error("outside the play field (x within ±4.5, y from −8 to 8)");
            return;
        }
    }
}

// ---------------------------------------------------------------- one template

void ReadId(const JsonNode& root, ShapeTemplate::Kind kind, const std::string& stem,
            ShapeTemplate& out) {
    auto id = root.String("id");
    if (!id) return;
    out.id = *id;
    const char* prefix = kind == ShapeTemplate::Kind::Hook ? "hook_" : "star_";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" test. An id with the wrong prefix gets this error alone, not the file name
    // error as well.
    if (out.id.rfind(prefix, 0) != 0)
        root.FieldError("id", std::string("must start with \"") + prefix + "\"");
    else if (out.id != stem)
        root.FieldError("id", "must equal the file name \"" + stem + "\"");
}

void ReadTutorialPos(const JsonNode& root, ShapeTemplate& out) {
    auto pos = root.String("tutorialPos");
    if (!pos) return;
    // Checked by a round trip: the text is turned into an enum value and back, and must come out
    // unchanged. A misspelt name cannot, as the names that come back are the enum's own.
    out.tutorialPos = *pos;
    // The tutorial finds its arrow by this name, so it must be one it knows.
    if (out.tutorialPos !=
        HookObject::TutorialPosName(HookObject::TutorialPosFromName(out.tutorialPos)))
        root.FieldError("tutorialPos",
                        "must be Default, Below, Below2, Under, Left, Right or None");
}

// The guide line's optional end: two numbers, from the hook's position, inside the field.
void ReadTutorialTarget(const JsonNode& root, ShapeTemplate& out) {
    if (!root.Has("tutorialTarget")) return;
    auto v = ReadVec2(root, "tutorialTarget", LIMIT);
    if (!v) return;
    // The sum serves the bounds test only; what is stored stays relative to the hook. With the
    // hook at y = 6, a target of y = 3 lies at 9 and is refused, and tutorialTarget then stays
    // unset.
    Vec2 w = *v + out.position;
    if (std::fabs(w.x) > FIELD_HALF_WIDTH || w.y < FIELD_BOTTOM || w.y > FIELD_TOP)
        root.FieldError("tutorialTarget", "outside the play field (x within ±4.5, y from −8 to 8)");
    else
        out.tutorialTarget = *v;
}

// A list that must hold at least one entry.
JsonNode NonEmptyArray(const JsonNode& root, const char* name) {
    JsonNode a = root.Array(name);
    // Only a list that was read can be called empty, so a missing one does not get this message
    // too.
    if (a.Valid() && a.Size() == 0) a.Error("must hold at least one shape");
    return a;
}

void ReadColliders(const JsonNode& root, ShapeTemplate& out) {
    JsonNode list = NonEmptyArray(root, "colliders");
    for (size_t i = 0; i < list.Size(); ++i) {
        ShapeSpec s;
        if (out.kind == ShapeTemplate::Kind::Star) s.trigger = true;  // a star never pushes letters
        JsonNode n = list.At(i);
        // A refused shape is not stored, which shifts the indices of those after it;
        // ReadColliderMesh notices that by the differing counts.
        if (!ReadShape(n, true, s)) continue;
        // The hanging check's queries pass over trigger areas: no letter could hang on it.
        if (out.kind == ShapeTemplate::Kind::Hook && s.trigger)
            n.FieldError("trigger", "a hook's collider must be solid: letters hang on it");
        CheckInField(n, s, out.position);
        // Stored even when a check just above added an error: that error already fails the
        // template, and the indices still match the authored list.
        out.colliders.push_back(std::move(s));
    }
}

// A mesh that draws collider `collider` (index into the authored list), with its own depth.
void ReadColliderMesh(const JsonNode& n, size_t authored, ShapeTemplate& out) {
    // The collider gives the shape; a shape field here would be passed over.
    static const FieldSet fields{"a mesh that draws a collider", {"collider", "depth", "z"}};
    CheckFields(n, fields);
    // The caller must have made sure that "collider" is there: reading a missing key from a const
    // JSON object is undefined.
    const nlohmann::json& c = n.Json()["collider"];
    // Negative numbers, fractions and text fail the type test before the value is fetched. With
    // two authored colliders, 0 and 1 are accepted and 2 is refused.
    if (!c.is_number_unsigned() || c.get<size_t>() >= authored) {
        n.FieldError("collider", "not the index of a collider");
        return;
    }
    // If the first of three colliders was refused, index 1 would now give the third one's shape.
    // No error is added, because the refused collider has one already.
    if (out.colliders.size() != authored) return;  // that collider already failed
    // A copy, so the mesh's own depth and z leave the collider as it is. Its outline has been
    // through the collider's checks, and only the depth, which may be replaced below, is tested
    // again.
    ShapeSpec s = out.colliders[c.get<size_t>()];
    OptNumber(n, "depth", s.depth);
    OptNumber(n, "z", s.z);
    if (s.depth <= 0) n.FieldError("depth", "must be positive");
    out.meshes.push_back(std::move(s));
}

void ReadMeshes(const JsonNode& root, ShapeTemplate& out) {
    JsonNode list = NonEmptyArray(root, "meshes");
    // Counted in the file and not in out.colliders, which lacks the refused ones. With no collider
    // list it is 0, so every index is refused.
    size_t authored = root.Has("colliders") && root.Json()["colliders"].is_array()
                          ? root.Json()["colliders"].size()
                          : 0;
    for (size_t i = 0; i < list.Size(); ++i) {
        JsonNode n = list.At(i);
        ShapeSpec s;
        // "collider" alone decides how the entry is read: a "type" beside it is then reported as
        // an unknown field.
        if (n.Has("collider")) {
            ReadColliderMesh(n, authored, out);
        } else if (ReadShape(n, false, s)) {
            CheckInField(n, s, out.position);
            out.meshes.push_back(std::move(s));
        }
    }
}

}  // namespace

const char* ShapeTemplateFolder(ShapeTemplate::Kind kind) {
    // This name is the folder on disk, the start of the file names shown in errors and part of
    // what the cache is asked for, so renaming it touches all three.
    return kind == ShapeTemplate::Kind::Hook ? "hooks" : "stars";
}

bool LoadShapeTemplate(const std::string& path, const std::string& shownName,
                       ShapeTemplate::Kind kind, ShapeTemplate& out, ContentErrors& errors) {
    // Clears whatever the caller passed in. After a failure `out` may be partly filled, so it is
    // of use only when the result is true.
    out = ShapeTemplate{};
    out.kind = kind;
    out.file = path;
    // The list may already hold errors of other files, so the outcome rests on growth, not on the
    // list being empty.
    size_t before = errors.Count();
    auto doc = ReadJsonFile(path, shownName, errors);
    if (!doc) return false;
    // The node points into `doc`, which has to outlive it and the nodes taken from it.
    JsonNode root(&*doc, "(root)", shownName, &errors);
    if (!doc->is_object()) {
        root.Error("must be an object with id, colliders and meshes");
        return false;
    }
    static const FieldSet hookFields{
        "a hook", {"id", "tutorialPos", "tutorialTarget", "position", "colliders", "meshes"}};
    static const FieldSet starFields{"a star",
                                     {"id", "position", "rotateSpeed", "colliders", "meshes"}};
    CheckFields(root, kind == ShapeTemplate::Kind::Hook ? hookFields : starFields);
    ReadId(root, kind, fs::path(path).stem().string(), out);
    // Read ahead of the tutorial target and the shapes, whose field checks add it; later, they
    // would test against the default position.
    OptPoint(root, "position", out.position);
    if (kind == ShapeTemplate::Kind::Hook) {
        ReadTutorialPos(root, out);
        ReadTutorialTarget(root, out);
    } else
        OptNumber(root, "rotateSpeed", out.rotateSpeed);
    // Has to come before ReadMeshes, which copies shapes out of the finished collider list.
    ReadColliders(root, out);
    ReadMeshes(root, out);
    return errors.Count() == before;
}

std::vector<ShapeTemplate> LoadShapeTemplates(const std::string& contentDir,
                                              ShapeTemplate::Kind kind, ContentErrors& errors) {
    std::string folder = ShapeTemplateFolder(kind);
    std::string dir = (fs::path(contentDir) / folder).string();
    std::vector<ShapeTemplate> out;
    if (!CheckFolder(dir, folder, errors)) return out;
    std::vector<std::string> files = FilesIn(dir, ".json");
    // A folder without templates is an error, not an empty success.
    if (files.empty()) errors.Add(folder, "(root)", "holds no .json template");
    std::set<std::string> ids;
    for (auto& f : files) {
        std::string shown = folder + "/" + fs::path(f).filename().string();
        ShapeTemplate t;
        // A faulty file is left out and the loop goes on, so the caller gets the good templates
        // along with the errors and must look at both.
        if (!LoadShapeTemplate(f, shown, kind, t, errors)) continue;
        // insert reports false in `second` for an id already present. The file that came first
        // keeps it, and ids of files that failed to load are not counted.
        if (!ids.insert(t.id).second) {
            errors.Add(shown, "id", Quoted(t.id) + " is used by another file");
            continue;
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::shared_ptr<std::vector<ShapeTemplate>> CachedShapeTemplates(const std::string& contentDir,
                                                                 ShapeTemplate::Kind kind,
                                                                 ContentErrors* errors) {
    return ContentCache::Get<std::vector<ShapeTemplate>>(
        contentDir, ShapeTemplateFolder(kind),
        [&](ContentErrors& e) {
            // Errors go to the list the cache hands in, not straight to the caller's, which is
            // passed to the cache separately.
            return std::make_shared<std::vector<ShapeTemplate>>(
                LoadShapeTemplates(contentDir, kind, e));
        },
        errors);
}

}  // namespace wordhook
