#pragma once

#include "VstHost.h"

#include <gtest/gtest.h>

#include <memory>

// A fixture that holds the built plug-in, opened and started by our host at
// 44.1 kHz with blocks of 512 samples.
class StartedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<VstHost> (TESSARON_PLUGIN_PATH);
        host->start (44100.0, 512);
    }

    std::unique_ptr<VstHost> host;
};
