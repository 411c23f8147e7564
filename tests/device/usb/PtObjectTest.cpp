/*
 * Checks PtObject's reference count through a subclass that flags its own deletion: after two
 * retains, the first release leaves one reference and the second deletes the object.
 */
#include "device/usb/PtObject.h"

#include <gtest/gtest.h>

namespace
{
class Probe final : public PtObject
{
public:
    explicit Probe (bool& deletedFlag)
        : deleted (deletedFlag)
    {
    }
    ~Probe() override { deleted = true; }

private:
    bool& deleted;
};
} // namespace

TEST (PtObject, DeletesItselfWhenTheLastReferenceGoes)
{
    auto deleted = false;
    auto* probe = new Probe (deleted);
    probe->retain();
    probe->retain();

    EXPECT_EQ (1, probe->release());
    EXPECT_FALSE (deleted);
    EXPECT_EQ (0, probe->release());
    EXPECT_TRUE (deleted);
}
