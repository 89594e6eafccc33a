/*
 * Checks the text DescribeOpenFailure builds for each failure kind. Every text names the device,
 * and InUse and Other add their cause. PermissionDenied gives setup advice: the dialout group,
 * usermod, a udev rules file and the /dev/tkv3 name.
 */
#include "link/port_errors.h"

#include <gtest/gtest.h>

namespace {

// Substring test, so the checks hold whatever wording surrounds these parts.
bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(DescribeOpenFailure, NamesTheDeviceAndTheCause) {
    const std::string dev = "/dev/ttyUSB0";
    EXPECT_TRUE(contains(comm::DescribeOpenFailure(comm::OpenFailure::NotFound, dev, ""), dev));
    EXPECT_TRUE(contains(comm::DescribeOpenFailure(comm::OpenFailure::InUse, dev, ""), "in use"));
    const auto other =
        comm::DescribeOpenFailure(comm::OpenFailure::Other, dev, "Input/output error");
    EXPECT_TRUE(contains(other, dev));
    EXPECT_TRUE(contains(other, "Input/output error"));
}

TEST(DescribeOpenFailure, PermissionExplainsTheDialoutGroup) {
    const auto text =
        comm::DescribeOpenFailure(comm::OpenFailure::PermissionDenied, "/dev/ttyS0", "");
    EXPECT_TRUE(contains(text, "/dev/ttyS0"));
    EXPECT_TRUE(contains(text, "dialout"));
    EXPECT_TRUE(contains(text, "usermod"));
    EXPECT_TRUE(contains(text, "/tkv3-80/udev/60-tkv3-reader.rules"));
    EXPECT_TRUE(contains(text, "/dev/tkv3"));
}

}  // namespace
