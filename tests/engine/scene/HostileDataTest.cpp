// Data files written by mistake or by an attacker: misspelt keys, numbers
// that do not fit, documents of the wrong shape, nesting and fan-out. Each
// ends the load with one error naming the file and the field, and builds
// nothing.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

using nlohmann::json;

// Has one field for each kind of check: a plain int, an unsigned, a bounded int, a float, an
// integer vector and a required string. Registering it lets scene data name it as a component
// type.
class Counted : public Component {
    EC_COMPONENT(Counted)
public:
    int count = 0;
    std::uint32_t mask = 0;
    int amount = 0;
    float speed = 0;
    glm::ivec2 size{0};
    std::string label;
    // Fields read without Required may be left out of the data, as most cases below do. The two
    // extra arguments of amount are its lowest and highest value, both allowed: 100 loads and -1
    // does not.
    void Read(Fields& f) override {
        f("count", count);
        f("size", size);
        f("mask", mask);
        f("amount", amount, 0, 100);
        f("speed", speed);
        f.Required("label", label);
    }
};
EC_REGISTER_COMPONENT(Counted);

class HostileData : public test::EngineFixture {
protected:
    // Loads scene A from `text`; returns the one error line, or "" when it loaded.
    std::string LoadText(const std::string& text) {
        // Written as raw text, not as a json value, so that documents of any shape and depth can
        // be tried, even ones that do not parse.
        WriteAssetText("scenes/Test Scene A", text);
        // Several cases run in one test, so the captured lines and the counts of the case before
        // must go, or its error would be taken for this one's.
        trace::ClearCaptured();
        log::ResetCounts();
        const bool loaded = SceneManager::LoadNow(0);
        std::string error;
        for (auto& l : trace::Captured())
            if (l["kind"] == "log" && l["level"] == "error") error = l["message"];
        // Holds for every case that comes through here: a refused load logs exactly one error, and
        // a clean load logs none. The loop above keeps the last error line, which is the sole one
        // when this holds.
        EXPECT_EQ(log::Count(log::Level::Error), loaded ? 0 : 1) << text;
        // A refused load must leave no half-built objects in the world.
        if (!loaded) { EXPECT_TRUE(TheWorld().Objects().empty()) << text; }
        return error;
    }
    // Wraps the fields in a scene with one object, "Box", holding one Counted. A label is added
    // when the case gives none, since without it the required field would be the error instead of
    // the one under test.
    std::string LoadComponent(const json& fields) {
        json c = fields;
        c["type"] = "Counted";
        if (!c.contains("label")) c["label"] = "x";
        return LoadText(json{{"objects", {{{"name", "Box"}, {"components", {c}}}}}}.dump());
    }
    static bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
};

TEST_F(HostileData, IntegersNeverNarrowAndBoundsAreKept) {
    struct Case {
        json fields;
        const char* error;  // part of the message, or "" for a clean load
    };
    // The refused integers are ones a plain cast would turn into believable values: 4294967299 is
    // 2^32 + 3 and would become 3, 18446744073709551615 would become -1, and 4294967296 would
    // become 0 in the mask. 2.0 loads because it is whole; 2.5 does not. An amount of 2147483647
    // fits an int, so it gets the message about bounds, not the one about range.
    const Case cases[] = {
        {{{"count", 2147483647}}, ""},
        {{{"count", -2147483648LL}}, ""},
        {{{"count", 2.0}}, ""},
        {{{"count", -2147483649LL}}, "field 'count' should be an integer from -2147483648 to 2147483647, not -2147483649"},
        {{{"count", 4294967299LL}}, "field 'count' should be an integer from"},
        {{{"count", 18446744073709551615ULL}}, "field 'count' should be an integer from"},
        {{{"count", 1e30}}, "field 'count' should be an integer from"},
        {{{"count", 2.5}}, "field 'count' should be an integer"},
        {{{"mask", 4294967295LL}}, ""},
        {{{"mask", -1}}, "field 'mask' should be an integer from 0 to 4294967295"},
        {{{"mask", 4294967296LL}}, "field 'mask' should be an integer from 0 to 4294967295"},
        {{{"amount", 100}}, ""},
        {{{"amount", 2147483647}}, "field 'amount' should be from 0 to 100"},
        {{{"amount", -1}}, "field 'amount' should be from 0 to 100"},
        {{{"speed", 1e300}}, "field 'speed' should be a finite number"},
        {{{"size", {1243, 640}}}, ""},
        {{{"size", {1243, -2.2e34}}}, "field 'size' should be an integer from"},  // each component as a lone integer
        {{{"size", {1.5, 2}}}, "field 'size' should be an integer"},
    };
    // A failure must name the file and the object besides the field, so that someone editing the
    // data can find the place.
    for (const Case& c : cases) {
        const std::string error = LoadComponent(c.fields);
        if (*c.error == 0) EXPECT_EQ(error, "") << c.fields.dump();
        else EXPECT_TRUE(Has(error, c.error) && Has(error, "Test Scene A.json") && Has(error, "object 'Box'"))
            << c.fields.dump() << " -> " << error;
    }
    // The loop checked messages alone. This loads the largest values once more and reads them back
    // from the component, which shows they arrive unchanged.
    ASSERT_EQ(LoadComponent({{"count", 2147483647}, {"mask", 4294967295LL}}), "");
    auto* counted = GameObject::Find("Box")->GetComponent<Counted>();
    EXPECT_EQ(counted->count, 2147483647);
    EXPECT_EQ(counted->mask, 4294967295u);
}

TEST_F(HostileData, AMisspeltKeyNamesTheNearestRealOne) {
    struct Case {
        json fields;
        const char* error;
    };
    // The expected text is a part of the message, so 'colour' neither demands nor forbids a
    // suggestion. 'enabled' is offered although Counted::Read does not name it: it counts as a
    // field of the component all the same.
    const Case cases[] = {
        {{{"cuont", 3}, {"label", "x"}}, "field 'cuont' is not a field of Counted; did you mean 'count'?"},
        {{{"Speed", 3}, {"label", "x"}}, "field 'Speed' is not a field of Counted; did you mean 'speed'?"},
        {{{"colour", 3}, {"label", "x"}}, "field 'colour' is not a field of Counted"},
        {{{"enabeld", true}, {"label", "x"}}, "did you mean 'enabled'?"},
        // A misspelt required field is reported as the misspelling, not as missing.
        {{{"lable", "x"}}, "field 'lable' is not a field of Counted; did you mean 'label'?"},
    };
    for (const Case& c : cases) {
        // LoadComponent is not used here because it would add a label, and the 'lable' case needs
        // the required field to be really absent.
        json comp = c.fields;
        comp["type"] = "Counted";
        const std::string error = LoadText(json{{"objects", {{{"name", "Box"}, {"components", {comp}}}}}}.dump());
        EXPECT_TRUE(Has(error, c.error) && Has(error, "object 'Box'")) << c.fields.dump() << " -> " << error;
    }
    // A component with more keys than the reader indexes is checked the same way.
    json many = {{"type", "Counted"}, {"label", "x"}, {"cuont", 3}};
    // Together with the three above this makes 43 keys. nlohmann::json keeps keys sorted, so
    // 'cuont' comes before the 'zz' keys and is the unknown key to be named.
    for (int i = 0; i < 40; ++i) many["zz" + std::to_string(i)] = i;
    EXPECT_TRUE(Has(LoadText(json{{"objects", {{{"name", "Box"}, {"components", {many}}}}}}.dump()),
                    "field 'cuont' is not a field of Counted; did you mean 'count'?"));
    EXPECT_TRUE(Has(LoadText(R"({"objects": [{"name": "Box", "postion": [0, 0, 0]}]})"),
                    "object 'Box': field 'postion' is not a field of an object; did you mean 'position'?"));
    // The same check works at each level of a scene, and the message says which kind of thing the
    // key was found in: a component, an object or the scene itself.
    EXPECT_TRUE(Has(LoadText(R"({"objets": []})"), "field 'objets' is not a field of a scene; did you mean 'objects'?"));
}

TEST_F(HostileData, AFieldInAListOfRecordsIsNamedByItsWholePath) {
    // Each text is the second record of the list. The first record is valid, so the index in the
    // message has to be 1 and not merely that of the first element.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"amount": "much"})", "field 'mesh.blendShapes[1].amount' should be a number"},
        {R"({"amout": 0.2})", "field 'mesh.blendShapes[1].amout' is not a known field; did you mean 'amount'?"},
        {R"({"axis": [0, 1]})", "field 'mesh.blendShapes[1].axis' should be an array of numbers"},
    };
    for (const auto& [second, error] : cases) {
        json shape = json::parse(second);
        // Given to each record so that nothing but the field under test is wrong with it.
        shape["kind"] = "stretch";
        const json mesh = {{"shape", "capsule"}, {"radius", 0.1}, {"height", 0.5},
                           {"blendShapes", {{{"kind", "stretch"}, {"amount", 0.1}}, shape}}};
        const json comp = {{"type", "MeshRenderer"}, {"mesh", mesh}};
        const std::string got = LoadText(json{{"objects", {{{"name", "Box"}, {"components", {comp}}}}}}.dump());
        EXPECT_TRUE(Has(got, error) && Has(got, "object 'Box'")) << second << " -> " << got;
    }
}

TEST_F(HostileData, AScenesShapeIsCheckedBeforeAnythingIsRead) {
    // The file named is the one holding the bad value: the scene when it overrides a template's
    // name with 7, but Nameless.json when the template itself has that name. An object without a
    // usable name is shown as '?'. Layer 4294967296 would narrow to 0, a valid layer, and 1e300
    // does not fit a float.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "A"})", "Test Scene A.json: field 'objects' should be an array of objects"},
        {R"({"objects": null})", "Test Scene A.json: field 'objects' should be an array of objects"},
        {R"({"objects": {"name": "Box"}})", "Test Scene A.json: field 'objects' should be an array of objects"},
        {R"([{"name": "Box"}])", "Test Scene A.json: a scene should be a JSON object"},
        {R"(null)", "Test Scene A.json: a scene should be a JSON object"},
        {R"({"objects": [3]})", "Test Scene A.json: field 'objects' should hold objects"},
        {R"({"objects": [{"template": "Part", "name": 7}]})", "Test Scene A.json: object '?': field 'name' should be a string"},
        {R"({"objects": [{"template": 7}]})", "Test Scene A.json: object '?': field 'template' should be a resource path"},
        {R"({"objects": [{"template": "Part", "children": {"name": "Extra"}}]})", "field 'children' should be an array"},
        {R"({"objects": [{"name": "Box", "layer": 4294967296}]})", "field 'layer' should be a layer from 0 to 31"},
        {R"({"objects": [{"name": "Box", "position": [0, 1e300, 0]}]})", "field 'position' should hold finite numbers"},
        {R"({"objects": [{"template": "Nameless"}]})", "Nameless.json: object '?': field 'name' should be a string"},
        {R"({"objects": [{"name": "Box", "active": false, "deferChildren": 1}]})", "field 'deferChildren' should be a boolean"},
    };
    // The templates must exist before the loop, because some cases include them and a missing file
    // would give a different error.
    WriteAsset("Part", {{"name", "Part"}});
    WriteAsset("Nameless", {{"name", 7}});
    // The second LoadText belongs to the failure message, which googletest builds only when the
    // check fails.
    for (auto [text, expected] : cases) EXPECT_TRUE(Has(LoadText(text), expected)) << text << " -> " << LoadText(text);
}

// A plain struct and not a component: a Read method taking Fields is all that ReadAs is given
// here.
struct Tuning {
    float speed = 0;
    void Read(Fields& f) { f("speed", speed); }
};

TEST_F(HostileData, ASettingsAssetsNameOfAnotherTypeIsOnlyALabel) {
    // A number as "name" is accepted, unlike the name of a scene object, which has to be a string.
    // A misspelt field still refuses the whole asset, and the result is then null.
    auto t = Resources::ReadAs<Tuning>(json{{"name", 5}, {"speed", 2}}, "tuning.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->speed, 2.0f);
    EXPECT_EQ(Resources::ReadAs<Tuning>(json{{"name", 5}, {"sped", 2}}, "tuning.json"), nullptr);
}

TEST_F(HostileData, DeepNestingIsOneErrorNotACrash) {
    // The label's value is 100000 arrays deep. The depth is reported, not the wrong type, so the
    // limit acts before the field is read.
    const std::string deepValue = "{\"objects\": [{\"name\": \"Box\", \"components\": [{\"type\": \"Counted\", \"label\": " +
                                  std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
    EXPECT_TRUE(Has(LoadText(deepValue), "nested more than 64 levels deep"));

    // Here the depth comes from the objects themselves. Each step adds two levels, an object and
    // its list of children, so some thirty of them are enough to reach the limit.
    std::string deepChildren = R"({"objects": [)";
    for (int i = 0; i < 10000; ++i) deepChildren += R"({"name": "N", "children": [)";
    for (int i = 0; i < 10000; ++i) deepChildren += "]}";
    EXPECT_TRUE(Has(LoadText(deepChildren + "]}"), "nested more than 64 levels deep"));

    // A chain of templates, each including the next: the include depth stops it.
    for (int i = 0; i < 5000; ++i)
        WriteAsset("Chain/" + std::to_string(i), {{"name", "C"}, {"children", {{{"template", "Chain/" + std::to_string(i + 1)}}}}});
    // No single file is deep here, so the limit on nesting within a document cannot stop the
    // chain.
    EXPECT_TRUE(Has(LoadText(R"({"objects": [{"template": "Chain/0"}]})"), "includes templates too deeply"));

    // A value too deep to print is shown cut short.
    const std::string wrongType = LoadComponent({{"label", json::parse(std::string(50, '[') + std::string(50, ']'))}});
    // Fifty arrays inside the five levels of scene, object list, object, component list and
    // component make 55, under the limit of 64. The document therefore parses and the field check
    // is what refuses it.
    EXPECT_TRUE(Has(wrongType, "field 'label' should be a string, not [[[[...]]]]")) << wrongType;
}

TEST_F(HostileData, TemplateFanOutStopsAtTheObjectCap) {
    // Twelve files, each including the next four times: 4^12 objects if unchecked.
    for (int i = 0; i < 12; ++i) {
        json children = json::array();
        // The last file includes nothing, which ends the tree.
        if (i < 11)
            for (int k = 0; k < 4; ++k) children.push_back({{"template", "Fan/" + std::to_string(i + 1)}});
        WriteAsset("Fan/" + std::to_string(i), {{"name", "F"}, {"children", children}});
    }
    const std::string error = LoadText(R"({"objects": [{"template": "Fan/0"}]})");
    // Counted level by level, files 0 to 6 already make 5461 includes and files 0 to 7 make 21845
    // objects. Which cap is met first depends on the order of building, so either message will do.
    EXPECT_TRUE(Has(error, "a load may build at most 20000 objects") || Has(error, "a load may include at most 5000 templates"))
        << error;
}

}  // namespace
}  // namespace ec
