// A PC with drive C: mapped to a scratch folder, the command interpreter,
// QUILCAP and a foreground program APP whose body each test gives: the
// situation in which the capture program lives. A spy on INT 10h notes every
// capture as it starts (the capture's first act is asking for the video mode
// while its copy's CaptureActive is set) and what the machine looked like then.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/kernel_state.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "tests/support/process_run.h"
#include "tests/support/scripted_host.h"

namespace quiltest {

// One capture as the spy saw it start.
struct CaptureStart {
    uint8_t inDos = 0;
    uint16_t diskBusy = 0;
    pc::FarPtr stack{};        // the capture's own
    pc::FarPtr interrupted{};  // the stack it interrupted
    bool nested = false;       // it interrupted a capture (ran on the private stack already)
};

class QuilcapTest : public ::testing::Test {
protected:
    explicit QuilcapTest(pc::MachineSettings settings = {});

    // One command line at the C:\> prompt; its status.
    int Run(const std::string& line);
    // What the console showed on standard output since the last call.
    std::string Output();
    // Runs APP with this body.
    int RunApp(const std::function<void(pc::Machine&)>& body);

    // The resident copy's data segment, 0 when none.
    uint16_t ResidentSegment();
    quilcap::KernelState State();

    // Mode 13h with a picture and palette made from `seed`.
    static void ShowPicture(pc::Machine& machine, uint8_t seed);
    static std::string ExpectedScreen(uint8_t seed);
    static std::string ExpectedPalette(uint8_t seed);
    static void Press(pc::Machine& machine, const std::string& key = "ctrl+t");
    // Lets time pass in APP: timer ticks (and any capture they start) happen.
    static void Idle(pc::Machine& machine, uint32_t milliseconds = 200);

    std::string HostFile(const std::string& name) const { return ReadFile(folder_ / name); }
    bool HostFileExists(const std::string& name) const { return fs::exists(folder_ / name); }

    ScratchFolder folder_;
    ScriptedHost host_;
    pc::PersonalComputer machine_;
    std::vector<CaptureStart> captures_;

private:
    void InstallSpy();

    std::function<void(pc::Machine&)> app_;
    size_t outputSeen_ = 0;
};

}  // namespace quiltest
