// The root of every header-metadata object: identity, ownership and dark properties.
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/MetadataRoot.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <sstream>

using kittest::key;

namespace {

struct Node : MetadataRoot {};
typedef boost::shared_ptr<MetadataRoot> Ptr;

Ptr node() {
    return boost::make_shared<Node>();
}

std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    } catch (boost::bad_weak_ptr const&) {
        return "bad_weak_ptr";
    }
    return "";
}

std::string const A = "assertion failure: ";

} // namespace

TEST(MXFUID, DefaultsDifferAndPrintInGroupsOf8_4_4_4_12) {
    EXPECT_NE(MXFUID(), MXFUID());
    EXPECT_NE(node()->getInstanceUID(), node()->getInstanceUID());
    MXFUID const uid(std::array<unsigned char, 16>{0x4C, 0x4F, 0x00, 0x02, 0x95, 0xD8, 0x11, 0xE1, 0xBB, 0xB2,
                                                   0x10, 0x9A, 0xDD, 0x4A, 0xC6, 0x8C});
    std::ostringstream out;
    out << std::setfill('*') << std::uppercase << uid << std::setw(4) << 7;
    EXPECT_EQ(out.str(), "4c4f0002-95d8-11e1-bbb2-109add4ac68c***7");
}

// Each case builds a small graph and tries one ownership change; the expected text and the owners
// afterwards show that a failed check changed nothing.
struct OwnershipCase {
    char const* name;
    std::function<std::string(std::vector<Ptr>&)> act; // nodes a, b, c, p
    char const* failure;
    std::function<bool(std::vector<Ptr> const&)> after;
};

class Ownership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(Ownership, ChecksComeBeforeAnyChange) {
    std::vector<Ptr> n{node(), node(), node(), node()};
    EXPECT_EQ(GetParam().act(n), GetParam().failure);
    EXPECT_TRUE(GetParam().after(n));
}

Ptr const none;

INSTANTIATE_TEST_SUITE_P(
    Cases, Ownership,
    ::testing::Values(
        OwnershipCase{"SecondOwnerIsRefused",
                      [](std::vector<Ptr>& n) {
                          n[0]->takeOwnership(n[1]);
                          return failureOf([&] { n[2]->takeOwnership(n[1]); });
                      },
                      "assertion failure: object is not owned",
                      [](std::vector<Ptr> const& n) { return n[1]->getOwner() == n[0]; }},
        OwnershipCase{
            "CycleIsRefused",
            [](std::vector<Ptr>& n) {
                n[0]->takeOwnership(n[1]);
                return failureOf([&] { n[1]->takeOwnership(n[0]); });
            },
            "assertion failure: object does not own this",
            [](std::vector<Ptr> const& n) { return !n[0]->getOwner() && n[1]->getOwner() == n[0]; }},
        OwnershipCase{"LongerCycleIsRefused",
                      [](std::vector<Ptr>& n) {
                          n[3]->takeOwnership(n[0]);
                          n[0]->takeOwnership(n[1]);
                          return failureOf([&] { n[1]->takeOwnership(n[3]); });
                      },
                      "assertion failure: object does not own this",
                      [](std::vector<Ptr> const& n) { return !n[3]->getOwner(); }},
        OwnershipCase{"SelfIsRefused",
                      [](std::vector<Ptr>& n) { return failureOf([&] { n[0]->takeOwnership(n[0]); }); },
                      "assertion failure: object does not own this",
                      [](std::vector<Ptr> const& n) { return !n[0]->getOwner(); }},
        OwnershipCase{"ReplaceByItselfIsRefused",
                      [](std::vector<Ptr>& n) {
                          n[0]->takeOwnership(n[1]);
                          return failureOf([&] { n[0]->swapOwnership(n[1], n[1]); });
                      },
                      "assertion failure: object is not owned",
                      [](std::vector<Ptr> const& n) { return n[1]->getOwner() == n[0]; }},
        OwnershipCase{
            "ReleasingAnotherOwnersObjectIsRefused",
            [](std::vector<Ptr>& n) {
                n[0]->takeOwnership(n[1]);
                return failureOf([&] { n[2]->swapOwnership(n[1], n[3]); });
            },
            "assertion failure: current owner is this",
            [](std::vector<Ptr> const& n) { return n[1]->getOwner() == n[0] && !n[3]->getOwner(); }},
        OwnershipCase{"DestroyedOwnerLeavesTheObjectFree",
                      [](std::vector<Ptr>& n) {
                          n[0]->takeOwnership(n[1]);
                          n[0].reset();
                          return failureOf([&] { n[2]->takeOwnership(n[1]); });
                      },
                      "", [](std::vector<Ptr> const& n) { return n[1]->getOwner() == n[2]; }},
        OwnershipCase{
            "SwapMovesOneLink",
            [](std::vector<Ptr>& n) {
                n[0]->takeOwnership(n[1]);
                return failureOf([&] { n[0]->swapOwnership(n[1], n[2]); });
            },
            "", [](std::vector<Ptr> const& n) { return !n[1]->getOwner() && n[2]->getOwner() == n[0]; }},
        OwnershipCase{"BothEmptyChangesNothing",
                      [](std::vector<Ptr>& n) { return failureOf([&] { n[0]->swapOwnership(none, none); }); },
                      "", [](std::vector<Ptr> const& n) { return !n[0]->getOwner(); }},
        OwnershipCase{"ObjectOutsideASharedPointerCannotOwn",
                      [](std::vector<Ptr>& n) {
                          Node plain;
                          return failureOf([&] { plain.takeOwnership(n[1]); });
                      },
                      "bad_weak_ptr", [](std::vector<Ptr> const& n) { return !n[1]->getOwner(); }}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(Ownership, TopOwnerFollowsLiveOwners) {
    Ptr const p = node(), a = node(), b = node();
    p->takeOwnership(a);
    a->takeOwnership(b);
    EXPECT_EQ(b->getTopOwner(), p);
    EXPECT_EQ(p->getTopOwner(), p);
    Node plain;
    EXPECT_THROW(plain.getTopOwner(), boost::bad_weak_ptr);
}

TEST(DarkProperties, KeysDifferingOnlyInByte7AreOneEntry) {
    Ptr const a = node();
    KLVKey const k1 = key("06.0E.2B.34.01.01.01.01.0E.0E.0E.0E.00.00.00.01");
    KLVKey const k5 = key("06.0E.2B.34.01.01.01.05.0E.0E.0E.0E.00.00.00.01");
    a->setDarkProperty(k1, std::vector<unsigned char>{1});
    a->setDarkProperty(k5, std::vector<unsigned char>{2, 3});
    EXPECT_EQ(a->getDarkProperty(k1), (std::vector<unsigned char>{2, 3}));
    a->setDarkProperty(k1, 0x01020304u);
    EXPECT_EQ(kittest::hex(a->getDarkProperty(k5)), "01020304");
}

TEST(DarkProperties, AReferenceIsOwnedUntilReplacedOrRemoved) {
    KLVKey const k = key("06.0E.2B.34.01.01.01.01.0E.0E.0E.0E.00.00.00.02");
    Ptr const a = node(), b = node(), c = node();
    a->setDarkProperty(k, b);
    EXPECT_EQ(b->getOwner(), a);
    EXPECT_TRUE(a->isReferenceDarkProperty(k));
    EXPECT_EQ(a->getDarkProperty<MetadataRoot>(k), b);
    EXPECT_EQ(failureOf([&] { a->getDarkProperty(k); }), A + "property is a non-reference value");
    EXPECT_EQ(failureOf([&] { a->getDarkProperty<Node const>(k); }), "");
    EXPECT_EQ(failureOf([&] { c->setDarkProperty(k, b); }), A + "object is not owned");

    a->setDarkProperty(k, std::vector<unsigned char>{9});
    EXPECT_FALSE(b->getOwner());
    EXPECT_FALSE(a->isReferenceDarkProperty(k));
    EXPECT_EQ(failureOf([&] { a->getDarkProperty<MetadataRoot>(k); }), A + "property is a reference value");

    a->setDarkProperty(k, c);
    a->removeDarkProperty(k);
    EXPECT_FALSE(c->getOwner());
    EXPECT_FALSE(a->hasDarkProperty(k));
    EXPECT_EQ(failureOf([&] { a->isReferenceDarkProperty(k); }), A + "property is present");
    EXPECT_EQ(failureOf([&] { a->getDarkProperty(k); }), A + "property is present");
    a->removeDarkProperty(k);
}

TEST(DarkProperties, AnEmptyReferenceFailsTheTypedRead) {
    KLVKey const k = key("06.0E.2B.34.01.01.01.01.0E.0E.0E.0E.00.00.00.03");
    Ptr const a = node();
    a->setDarkProperty(k, Ptr());
    EXPECT_EQ(failureOf([&] { a->getDarkProperty<MetadataRoot>(k); }), A + "property is a T reference value");
}
