/*
 * Checks how LBObject notifies its observers and what its default comparison, kind test, clone and
 * text methods give. A small observer subclass counts its update calls and remembers the last
 * subject, and the tests read those fields after notifyObservers.
 */
#include <gtest/gtest.h>

#include "LBObject.h"
#include "LBString.h"

namespace {

class Observer : public LBObject {
public:
    void update(LBObject* subject) override
    {
        ++updates;
        last = subject;
    }

    int updates = 0;
    LBObject* last = nullptr;
};

TEST(LBObject, NotifiesAttachedObserversUntilDetached)
{
    LBObject subject;
    Observer first;
    Observer second;
    subject.notifyObservers();  // none attached yet
    subject.attachObserver(&first);
    subject.attachObserver(&second);
    // Attaching twice must not notify twice, and a single detach below must be enough to end the
    // updates.
    subject.attachObserver(&first);
    subject.notifyObservers();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(first.last, &subject);

    subject.detachObserver(&first);
    subject.notifyObservers();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 2);
}

TEST(LBObject, CopiesDoNotTakeObservers)
{
    LBObject subject;
    Observer observer;
    subject.attachObserver(&observer);
    LBObject copy(subject);
    LBObject assigned;
    // Assignment is tested apart from copy construction, since either one could carry the
    // observers over.
    assigned = subject;
    copy.notifyObservers();
    assigned.notifyObservers();
    EXPECT_EQ(observer.updates, 0);
}

TEST(LBObject, DefaultsDescribeTheClass)
{
    const LBObject object;
    const LBObject other;
    EXPECT_STREQ(object.getClassName(), "LBObject");
    // The default comparison is by identity: two objects made alike are still unequal.
    EXPECT_TRUE(object.isEqual(&object));
    EXPECT_FALSE(object.isEqual(&other));
    EXPECT_TRUE(object.isKindOf("LBObject"));
    EXPECT_FALSE(object.isKindOf("LBString"));
    EXPECT_FALSE(object.isKindOf(nullptr));
    EXPECT_EQ(object.clone(), nullptr);

    LBString out("old");
    EXPECT_TRUE(object.toString(&out));
    EXPECT_STREQ(out.getChar(), "LBObject");
    const LBString string("x");
    EXPECT_TRUE(string.serializeXML(&out));
    // The element is named after the class, and the text "x" does not appear in it.
    EXPECT_STREQ(out.getChar(), "<LBString/>");
    // A null target is refused with false.
    EXPECT_FALSE(object.serializeXML(nullptr));
}

}  // namespace
