#include "base/com_ptr.h"

#include <gtest/gtest.h>
#include <utility>

namespace vt {
namespace {

// A reference-counted object with the three methods ComPtr uses; it counts what is done to it.
struct Counted {
    int references = 1;
    int queries = 0;
    Counted* other = nullptr; // what QueryInterface hands out for id 2
    unsigned long AddRef() { return static_cast<unsigned long>(++references); }
    unsigned long Release() { return static_cast<unsigned long>(--references); }
    long QueryInterface(int iid, void** out) {
        ++queries;
        if (iid == 1) {
            AddRef();
            *out = this;
            return 0;
        }
        if (iid == 2 && other) {
            other->AddRef();
            *out = other;
            return 0;
        }
        *out = nullptr;
        return static_cast<long>(0x80004002u); // no such interface
    }
};

TEST(ComPtr, CopiesMovesAndResetsKeepTheCountBalanced) {
    Counted object;
    {
        auto adopted = ComPtr<Counted>::Adopt(&object);
        EXPECT_EQ(object.references, 1);
        ComPtr<Counted> copy(adopted);
        EXPECT_EQ(object.references, 2);
        ComPtr<Counted> moved(std::move(copy));
        EXPECT_EQ(object.references, 2);
        EXPECT_FALSE(copy);
        copy = moved;
        EXPECT_EQ(object.references, 3);
        ComPtr<Counted>& same = copy;
        copy = same; // self-assignment changes nothing
        EXPECT_EQ(object.references, 3);
        moved = nullptr;
        EXPECT_EQ(object.references, 2);
        ComPtr<Counted> taken(&object); // a new reference to an object someone else holds
        EXPECT_EQ(object.references, 3);
        Counted* detached = taken.Detach();
        EXPECT_EQ(detached, &object);
        detached->Release();
    }
    EXPECT_EQ(object.references, 0);
}

TEST(ComPtr, PutReleasesWhatWasHeldAndAsQueries) {
    Counted first, second, target;
    first.other = &target;
    auto holder = ComPtr<Counted>::Adopt(&first);
    *holder.Put() = &second; // an out-parameter filled with an owned reference
    EXPECT_EQ(first.references, 0);
    EXPECT_EQ(holder.Get(), &second);

    first.references = 1; // handed out once more
    auto source = ComPtr<Counted>::Adopt(&first);
    const auto found = source.As<Counted>(2);
    EXPECT_EQ(found.Get(), &target);
    EXPECT_EQ(target.references, 2);
    const auto missing = source.As<Counted>(3);
    EXPECT_FALSE(missing);
    EXPECT_EQ(ComPtr<Counted>().As<Counted>(1).Get(), nullptr);
    EXPECT_EQ(first.queries, 2);
}

} // namespace
} // namespace vt
