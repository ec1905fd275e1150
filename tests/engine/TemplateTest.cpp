// Template documents: loading with internal references, copying with the
// references remapped into the copy, nested templates and bad input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/TemplateLoader.h"
#include "support/EngineFixture.h"

namespace {

// Loads templates from JSON kept in memory and checks the objects, fields and references that
// result, then copies, nests, damages and prefetches them. The components carry many kinds of
// field, from numbers, an enum and a colour to references, lists and records, and their
// registrations supply the names the JSON uses. The fixture provides two documents, Wave and
// Bullet, where Wave refers to Bullet as an outside asset. The prefetch suite loads the same text
// with and without a prefetch and expects equal results.
enum class LineShape { STRAIGHT, S_LEFT, S_RIGHT };

// A plain record, not a component. Registering it lets it be filled by field name, both as a list
// element and on its own.
struct RowSpec {
    int count = 0;
    std::string label;
};

class Target : public engine::Component {
  public:
    // The documents set values other than this default, such as 7, 3 and 11, so a field that was
    // not loaded shows up.
    int hp = 1;
};

class Pointer : public engine::Component {
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    LineShape shape = LineShape::STRAIGHT;
    engine::Color tint;
    glm::vec3 offset{0};
    engine::Ref<engine::GameObject> other;
    engine::Ref<Target> target;
    // Has the same type as other. The difference is in the JSON: "ref" is a path inside the
    // document, "asset" names another template.
    engine::Ref<engine::GameObject> prefab;
    std::vector<engine::Ref<engine::GameObject>> list;
    std::vector<RowSpec> rows;
};

// Exists to show that inherited fields load and copy together with the type's own.
class DerivedPointer : public Pointer {
  public:
    int extra = 0;
};

}  // namespace

// The JSON gives enum values by these names; text outside the list, such as "ZIGZAG", is reported
// as an error.
ENGINE_ENUM_NAMES(LineShape, {LineShape::STRAIGHT, "STRAIGHT"}, {LineShape::S_LEFT, "S_LEFT"},
                  {LineShape::S_RIGHT, "S_RIGHT"});

ENGINE_REGISTER_TYPE(RowSpec, "Test::RowSpec") {
    type.Field("count", &RowSpec::count).Field("label", &RowSpec::label);
}
ENGINE_REGISTER_TYPE(Target, "Test::Target") {
    type.Field("hp", &Target::hp);
}
ENGINE_REGISTER_TYPE(Pointer, "Test::Pointer") {
    // The strings are the JSON keys. A key that is not registered is reported as an unknown field,
    // so a new member needs its own entry here.
    type.Field("count", &Pointer::count)
        .Field("speed", &Pointer::speed)
        .Field("flag", &Pointer::flag)
        .Field("shape", &Pointer::shape)
        .Field("tint", &Pointer::tint)
        .Field("offset", &Pointer::offset)
        .Field("other", &Pointer::other)
        .Field("target", &Pointer::target)
        .Field("prefab", &Pointer::prefab)
        .Field("list", &Pointer::list)
        .Field("rows", &Pointer::rows);
}
ENGINE_REGISTER_TYPE(DerivedPointer, "Test::DerivedPointer") {
    // Base brings in the fields registered for Pointer, which lets the Wave document set "count"
    // and "extra" on one component.
    type.Base<Pointer>().Field("extra", &DerivedPointer::extra);
}

using engine::GameObject;
using engine::Transform;

class TemplateTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::AddMemoryText("Prefabs/Bullet", R"({"name": "Bullet",
            "components": [{"type": "Test::Target", "fields": {"hp": 7}}]})");
        // Paths in "ref" start below the document's root, so "Rows/Row_01" leaves out "Wave", and
        // "." is the root itself. The list holds one reference of each kind.
        engine::Resources::AddMemoryText("Prefabs/Wave", R"({
          "name": "Wave", "layer": "Enemy",
          "components": [{"type": "Test::DerivedPointer", "fields": {
              "count": 5, "speed": 2.5, "flag": true, "shape": "S_LEFT", "tint": "#FF000080",
              "offset": [1, 2, 3], "extra": 9,
              "other": {"ref": "Rows/Row_01"},
              "target": {"ref": "Rows/Row_02", "component": "Test::Target"},
              "prefab": {"asset": "Prefabs/Bullet"},
              "list": [{"ref": "Rows"}, {"ref": "."}],
              "rows": [{"count": 3, "label": "a"}, {"count": 4, "label": "b"}]}}],
          "children": [
            {"name": "Rows", "transform": {"position": [0, 0, 60], "rotation": [0, 90, 0], "scale": 2},
             "children": [
               {"name": "Row_01", "active": false},
               {"name": "Row_02", "components": [{"type": "Test::Target", "fields": {"hp": 3}}]}]}]})");
    }
    void TearDown() override {
        engine::Resources::RemoveMemoryText("Prefabs/Bullet");
        engine::Resources::RemoveMemoryText("Prefabs/Wave");
        EngineTest::TearDown();
    }
};

TEST_F(TemplateTest, LoadsFieldsTransformsAndInternalReferences) {
    GameObject* wave = engine::Resources::LoadTemplate("Prefabs/Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->IsTemplate());
    auto* p = wave->GetComponent<DerivedPointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 5);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->shape, LineShape::S_LEFT);
    // The last two digits of #FF000080 are the alpha: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(p->tint.a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->extra, 9);
    // The document gives the layer by name; 9 is the number that "Enemy" resolves to.
    EXPECT_EQ(wave->layer(), 9);
    Transform* rows = wave->transform()->Find("Rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->localPosition(), glm::vec3(0, 0, 60));
    // The document has the single number 2, which applies to all three axes.
    EXPECT_EQ(rows->localScale(), glm::vec3(2));
    EXPECT_NEAR(rows->localEulerAngles().y, 90.f, 1e-3);
    // Row_01 is inactive, yet both the reference and Find reach it.
    EXPECT_EQ(p->other.Get(), rows->Find("Row_01")->gameObject());
    EXPECT_FALSE(p->other->activeSelf());
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->hp, 3);
    ASSERT_TRUE(p->prefab);
    // Loading Wave brought in Bullet as well; the test never asks for it by itself.
    EXPECT_EQ(p->prefab->GetComponent<Target>()->hp, 7);
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].Get(), rows->gameObject());
    EXPECT_EQ(p->list[1].Get(), wave);
    ASSERT_EQ(p->rows.size(), 2u);
    EXPECT_EQ(p->rows[1].count, 4);
    EXPECT_EQ(p->rows[1].label, "b");
}

TEST_F(TemplateTest, CopyRemapsInternalReferencesAndKeepsOutsideOnes) {
    GameObject* wave = engine::Resources::LoadTemplate("Prefabs/Wave");
    ASSERT_NE(wave, nullptr);
    GameObject* copy = engine::Instantiate(wave);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->name(), "Wave(Clone)");
    auto* p = copy->GetComponent<DerivedPointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->extra, 9);  // base and derived fields both copied
    EXPECT_EQ(p->count, 5);
    // Looked up in the copy, so the comparisons below fail if a reference still points into the
    // template.
    Transform* rows = copy->transform()->Find("Rows");
    EXPECT_EQ(p->other.Get(), rows->Find("Row_01")->gameObject());
    EXPECT_EQ(p->target.Get(), rows->Find("Row_02")->gameObject()->GetComponent<Target>());
    // The "." entry has to follow the copied root, not stay on the original.
    EXPECT_EQ(p->list[1].Get(), copy);
    // The asset reference points outside the copied tree and stays on the template.
    EXPECT_EQ(p->prefab.Get(), engine::Resources::LoadTemplate("Prefabs/Bullet"));
    // Changing the copy leaves the template alone.
    p->target->hp = 100;
    // Still 3 after the copy's target went to 100, so the two trees share no component.
    EXPECT_EQ(wave->GetComponent<DerivedPointer>()->target->hp, 3);
}

TEST_F(TemplateTest, NestedTemplateWithOverrides) {
    // The child starts as Bullet with hp 7, and its own name, transform and fields are laid over
    // that. Since Bullet already has a Test::Target, the listed component changes that one.
    engine::Resources::AddMemoryText("Prefabs/Holder", R"({"name": "Holder", "children": [
        {"name": "Shot", "template": "Prefabs/Bullet", "transform": {"position": [1, 0, 0]},
         "components": [{"type": "Test::Target", "fields": {"hp": 11}}]}]})");
    GameObject* holder = engine::Resources::LoadTemplate("Prefabs/Holder");
    ASSERT_NE(holder, nullptr);
    Transform* shot = holder->transform()->Find("Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->gameObject()->GetComponents<Target>().size(), 1u);  // overridden, not added twice
    EXPECT_EQ(shot->gameObject()->GetComponent<Target>()->hp, 11);
    EXPECT_EQ(shot->localPosition(), glm::vec3(1, 0, 0));
    // The nested child is a separate copy, so the override to 11 does not reach the source
    // template.
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Bullet")->GetComponent<Target>()->hp, 7);
    // Removed here because the fixture takes out only its own two documents.
    engine::Resources::RemoveMemoryText("Prefabs/Holder");
}

TEST_F(TemplateTest, BadInputIsReportedAndSkipped) {
    struct Case {
        const char* doc;
        const char* logPart;
    };
    // Each document has one fault. The faulty part is skipped and reported, and the object around
    // it is still built, which is why every case expects one root.
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "No::Such"}]})", "unknown component type"},
        {R"({"name": "X", "components": [{"type": "Test::Target", "fields": {"hpp": 1}}]})", "unknown field"},
        {R"({"name": "X", "components": [{"type": "Test::Target", "fields": {"hp": "many"}}]})",
         "expected a number"},
        {R"({"name": "X", "components": [{"type": "Test::Target", "fields": {"hp": 1.5}}]})", "whole number"},
        {R"({"name": "X", "components": [{"type": "Test::Pointer", "fields": {"other": {"ref": "Nope"}}}]})",
         "reference not found: Nope"},
        {R"({"name": "X", "components": [{"type": "Test::Pointer", "fields": {"shape": "ZIGZAG"}}]})",
         "enum"},
        {R"({"name": "X", "components": [{"type": "Test::Pointer", "fields": {"tint": "#GG0000"}}]})",
         "colour"},
        {R"({"name": "X", "layer": "Nowhere"})", "unknown layer"},
    };
    for (const Case& c : cases) {
        // Without this, a line from an earlier case could satisfy a later one; "Prefabs/Broken"
        // appears in all of them.
        logs_.clear();
        auto roots = engine::TemplateLoader::BuildFromText(c.doc, "Prefabs/Broken");
        ASSERT_EQ(roots.size(), 1u) << c.doc;
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.logPart)) << c.doc;
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "Prefabs/Broken")) << c.doc;
        // Removed at once, as no frame is stepped in this loop.
        for (GameObject* r : roots) engine::DestroyImmediate(r);
    }
    logs_.clear();
    // Text that does not parse yields no roots at all, unlike the faults above, which cost only
    // the faulty part.
    EXPECT_TRUE(engine::TemplateLoader::BuildFromText("{not json", "Prefabs/Broken").empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "not valid JSON"));
}

TEST_F(TemplateTest, MissingAndUnsafePathsGiveNothing) {
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Missing"), nullptr);
    EXPECT_FALSE(engine::Resources::ReadText("../etc/passwd").has_value());
    // This file normally exists on Unix systems, so an empty result means the absolute path was
    // refused, not that nothing was there.
    EXPECT_FALSE(engine::Resources::ReadText("/etc/passwd").has_value());
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("text/none"), nullptr);
}

TEST_F(TemplateTest, PrefetchedTemplateIsBuiltFromTheTextFoundWhenPrefetched) {
    // Takes the text as it is now. The load below gives "Wave" and not "Other", which shows which
    // text was used.
    engine::Resources::PrefetchTemplate("Prefabs/Wave");
    // A later change of the text is not seen: the document was already being read.
    engine::Resources::AddMemoryText("Prefabs/Wave", R"({"name": "Other"})");
    GameObject* wave = engine::Resources::LoadTemplate("Prefabs/Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->name(), "Wave");
    EXPECT_TRUE(wave->IsTemplate());
    auto* p = wave->GetComponent<DerivedPointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->extra, 9);
    Transform* rows = wave->transform()->Find("Rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(p->other.Get(), rows->Find("Row_01")->gameObject()) << "references resolved as in a plain load";
    EXPECT_EQ(p->prefab->GetComponent<Target>()->hp, 7);
    // Loaded once; prefetching it again does nothing and the cache answers.
    engine::Resources::PrefetchTemplate("Prefabs/Wave");
    // The same pointer comes back even though the stored text now says "Other", so nothing was
    // built again.
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Wave"), wave);
}

// Prefetching changes when a document is read, never what a load gives or logs.
struct PrefetchCase {
    // Becomes part of the test's name, where GoogleTest allows only letters and digits.
    const char* name;
    const char* text;  // null: no such document
    size_t roots;
    // Errors logged over the prefetch and the load together.
    size_t errorLines;
};

class TemplatePrefetchTest : public TemplateTest, public ::testing::WithParamInterface<PrefetchCase> {
  protected:
    // The roots and error lines of one load of the case's document.
    std::pair<size_t, size_t> Load(const std::string& path, bool prefetch) {
        // With a null text nothing is stored, so the path stays unknown and the load meets a
        // missing document.
        if (GetParam().text) engine::Resources::AddMemoryText(path, GetParam().text);
        // Cleared before the prefetch, so a line logged that early is counted as well.
        logs_.clear();
        if (prefetch) engine::Resources::PrefetchTemplate(path);
        const auto* roots = engine::Resources::LoadTemplateRoots(path);
        size_t errors = 0;
        for (const auto& e : logs_) errors += e.level == engine::LogLevel::Error;
        engine::Resources::RemoveMemoryText(path);
        // A null result counts as zero roots, so a missing document and an unparsable one differ
        // only in their error lines.
        return {roots ? roots->size() : 0, errors};
    }
};

TEST_P(TemplatePrefetchTest, LoadGivesTheSameWithOrWithoutAPrefetch) {
    // The two loads use different paths because a loaded template is cached: a second load of the
    // same path would be answered without reading anything.
    const auto plain = Load("Prefabs/Plain", false);
    const auto early = Load("Prefabs/Early", true);
    EXPECT_EQ(plain.first, GetParam().roots);
    EXPECT_EQ(plain.second, GetParam().errorLines);
    EXPECT_EQ(early, plain);
}

// The cases differ in what a failure costs: an unknown component logs one line but keeps its root,
// bad JSON logs one line and gives no root, and a missing document gives no root and logs no
// error.
INSTANTIATE_TEST_SUITE_P(
    Documents, TemplatePrefetchTest,
    ::testing::Values(PrefetchCase{"OneRoot", R"({"name": "A", "children": [{"name": "B"}]})", 1, 0},
                      PrefetchCase{"SceneOfTwoRoots", R"({"objects": [{"name": "A"}, {"name": "B"}]})", 2, 0},
                      PrefetchCase{"NotJson", "{not json", 0, 1},
                      PrefetchCase{"UnknownComponent",
                                   R"({"name": "A", "components": [{"type": "No::Such"}]})", 1, 1},
                      PrefetchCase{"Missing", nullptr, 0, 0}),
    [](const ::testing::TestParamInfo<PrefetchCase>& i) { return std::string(i.param.name); });

TEST_F(TemplateTest, RecordsFillFromJsonByFieldName) {
    RowSpec row;
    engine::FieldContext ctx;
    ctx.document = "table";
    // Fills a registered record straight from JSON, with no template or component involved.
    ASSERT_TRUE(engine::FromJson(row, engine::Json{{"count", 12}, {"label", "x"}}, ctx));
    EXPECT_EQ(row.count, 12);
    EXPECT_EQ(row.label, "x");
}
