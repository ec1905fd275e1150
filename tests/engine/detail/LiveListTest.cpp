// The engine's live lists: join order kept, leaving and re-joining, destroyed
// members dropping out without leaving, and many leaving at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "engine/detail/LiveList.h"
#include "support/EngineFixture.h"

namespace {

// Checks the live list through a component that enters it in OnEnable and leaves in OnDisable, so
// enabling, disabling and deactivating objects is enough to change the membership. Names() turns
// the list into object names, which lets the tests compare both content and order. The last test
// uses a separate list of transforms, filled and emptied by hand.
class Member : public engine::Component {
  public:
    void OnEnable() override { engine::Live<Member>::Enter(this); }
    void OnDisable() override { engine::Live<Member>::Leave(this); }
};

class LiveListTest : public testing_support::EngineTest {
  protected:
    Member* Make(const std::string& name) { return engine::GameObject::Create(name)->AddComponent<Member>(); }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (Member* m : engine::Live<Member>::Items()) out.push_back(m->gameObject()->name());
        return out;
    }
};

TEST_F(LiveListTest, KeepsJoinOrderAndARejoinGoesLast) {
    Member* a = Make("a");
    Make("b");
    Member* c = Make("c");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    a->SetEnabled(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
    a->SetEnabled(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "a"}));
    // Deactivating the object takes its member out just as disabling the component does.
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a"}));
    engine::Live<Member>::Enter(a);  // joining twice does not list twice
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(LiveListTest, DestroyedMembersDropOutAndManyLeavingKeepTheRestInOrder) {
    std::vector<Member*> members;
    for (int i = 0; i < 200; ++i) members.push_back(Make(std::to_string(i)));
    // Every other one destroyed, then most of the rest disabled: the list
    // compacts along the way and keeps exactly the survivors, in order.
    for (size_t i = 0; i < members.size(); i += 2) engine::DestroyImmediate(members[i]->gameObject());
    // Disables the odd indices 1 to 179. The even ones are already destroyed and their pointers
    // must not be touched, so 181, 183 and so on to 199 remain, ten members.
    for (size_t i = 1; i < 180; i += 2) members[i]->SetEnabled(false);
    std::vector<std::string> expected;
    for (int i = 181; i < 200; i += 2) expected.push_back(std::to_string(i));
    EXPECT_EQ(Names(), expected);
    // Member 1 was only disabled, not destroyed, so its pointer is still good. It comes back at
    // the end, not in its old place.
    members[1]->SetEnabled(true);
    expected.push_back("1");
    EXPECT_EQ(Names(), expected);
}

TEST_F(LiveListTest, HandlesReadEmptyOnceTheirMemberIsDestroyed) {
    engine::LiveList<engine::Transform> list;
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    list.Add(a->transform());
    list.Add(b->transform());
    // Taken while both objects exist. The copy keeps its two slots after the destruction and the
    // first one then reads null, whereas Items() leaves the destroyed transform out.
    const std::vector<engine::Ref<engine::Transform>> handles = list.Handles();
    engine::DestroyImmediate(a);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].Get(), nullptr);
    EXPECT_EQ(handles[1].Get(), b->transform());
    EXPECT_EQ(list.Items(), (std::vector<engine::Transform*>{b->transform()}));
    EXPECT_TRUE(list.Contains(b->transform()));
    list.Remove(b->transform());
    EXPECT_FALSE(list.Contains(b->transform()));
    EXPECT_TRUE(list.Items().empty());
}

}  // namespace
