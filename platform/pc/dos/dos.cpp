/*
 * Implements the public Dos part as a thin front over a DosKernel held in a private Impl. Drive
 * mapping, faults, program registration and state queries are forwarded to that kernel.
 * PersonalComputer builds the machine, installs the BIOS and then attaches Dos. runCommand and
 * runShell both start the interpreter program with a command tail. runProgram finds a registered
 * program through the interpreter's search order, runs it and reports any failure as -1.
 */
#include "platform/pc/dos/dos.h"

#include "platform/pc/bios/bios.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/dos/private/kernel.h"
#include "platform/pc/dos/private/program_loader.h"

namespace pc {

struct Dos::Impl {
    explicit Impl(Machine& machine) : kernel(machine) {}
    DosKernel kernel;
};

Dos::Dos(Machine& machine) : impl_(std::make_unique<Impl>(machine)) {}

PersonalComputer::PersonalComputer(MachineSettings settings, Host* host) : Machine(settings, host) {
    installBios(*this);
    attach<Dos>();
}

Dos::~Dos() = default;

void Dos::mapDrive(char letter, const std::filesystem::path& folder) { impl_->kernel.drives.map(letter, folder); }

void Dos::setDriveFault(char letter, DriveFault fault) {
    const int drive = driveIndex(letter);
    // Letters that driveIndex rejects are ignored silently here, whereas mapDrive throws for them
    // through DriveTable::map.
    if (drive >= 0) impl_->kernel.driveFaults[size_t(drive)] = fault;
}

void Dos::registerProgram(const std::string& name, ProgramMain main) {
    registerProgram(name, std::move(main), ProgramRegistry::kDefaultParagraphs);
}

void Dos::registerProgram(const std::string& name, ProgramMain main, uint16_t paragraphs) {
    impl_->kernel.programs.add(name, std::move(main), paragraphs);
}

int Dos::runProgram(std::string_view name, std::string_view tail) {
    const std::string path = findProgram(name);
    const RegisteredProgram* program = impl_->kernel.programs.find(path);
    // A word with no registered program gives -1 before anything is loaded.
    if (program == nullptr) return -1;
    const ExecResult result = pc::runProgram(impl_->kernel, *program, tail, 0);
    // A load error also gives -1, so a caller cannot tell it apart from a missing program.
    return result.error != 0 ? -1 : result.status;
}

// The tail begins with a space, as command tails do: "DIR" becomes " /C DIR".
int Dos::runCommand(std::string_view line) { return runProgram(Dos::kInterpreter, " /C " + std::string(line)); }

int Dos::runShell() { return runProgram(Dos::kInterpreter, ""); }

std::string Dos::findProgram(std::string_view word) const {
    const RegisteredProgram* program = impl_->kernel.programs.search(word, currentFolder());
    return program != nullptr ? program->path : std::string{};
}

uint8_t Dos::inDos() const { return impl_->kernel.data.inDos(); }

FarPtr Dos::inDosAddress() const { return impl_->kernel.data.inDosAddress(); }

uint16_t Dos::currentPsp() const { return impl_->kernel.data.currentPsp(); }

std::string Dos::currentFolder() const {
    const int drive = impl_->kernel.currentDrive();
    // Drive 2 with current directory "SUB" gives "C:\SUB", and the root gives "C:\".
    return std::string{char('A' + drive), ':', '\\'} + impl_->kernel.drives.currentDirectory(drive);
}

}  // namespace pc
