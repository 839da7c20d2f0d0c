// The emulated palmtop as a whole: builds its parts from the configuration and installs
// them behind the seam, each through a small trampoline to the current machine.
#include "lxsim/machine.h"

#include <cctype>

#include "lxsim/dos.h"
#include "lxsim/heap.h"
#include "lxsim/ident.h"
#include "seam/dos.h"
#include "seam/int15.h"
#include "seam/int16.h"
#include "seam/int1a.h"
#include "seam/int2f.h"
#include "seam/int33.h"
#include "seam/int5f.h"
#include "seam/outcome.h"
#include "seam/sysgate.h"

namespace lxsim
{

namespace
{

Machine* current = nullptr;

// The graphics entry is installed from the start; it passes calls to the service only once
// the service is resident. A machine without it thus answers nothing, exactly like an empty
// vector, and a call recorder made before the display program ran sees the service appear
// behind it instead of being replaced.
void GraphicsEntry(vor::Regs& regs)
{
    if (current && current->graphicsInstalled())
        current->graphics.Call(regs);
}

void IdentificationEntry(vor::Regs& regs)
{
    if (current)
        Identify(current->config.model, regs);
}

void KeyboardEntry(vor::Regs& regs)
{
    if (current)
        current->keyboard.Call(regs);
}

void MouseEntry(vor::Regs& regs)
{
    if (current)
        current->mouse.Call(regs);
}

void ClockEntry(vor::Regs& regs)
{
    if (current)
        current->clock.Call(regs);
}

// The idle call of a program that polls: the wait for the next key or pointer event.
void MultiplexEntry(vor::Regs& regs)
{
    if (regs.ax != vor::MULTIPLEX_IDLE || !current)
        return;
    regs.ax = vor::MULTIPLEX_IDLE_TAKEN;
    current->keyboard.Idle();
}

vor::SysAnswer SystemServicesEntry(uint16_t service, const vor::SysArg* args, int count)
{
    if (!current)
        return vor::SysAnswer{service, 0, nullptr};
    return current->services.Call(service, args, count);
}

vor::IntVector VectorEntry(uint8_t vector)
{
    if (!current)
        return vor::IntVector{0, 0, 0};
    return current->services.Vector(vector);
}

// The program's outcome line and facts, kept in the machine's record of the run.
void OutcomeEntry(const char* line)
{
    if (current)
        current->record.line = line;
}

void FactEntry(const char* name, int16_t number, const char* text)
{
    if (current)
        current->record.Take(name, number, text);
}

} // namespace

Machine::Machine(MachineConfig configuration)
    : drive(configuration.driveC), config(std::move(configuration))
{
    for (const auto& [letter, root] : config.otherDrives)
        otherDrives.emplace_back(root, letter);
    services.vectors = config.vectors;
    services.SetTasks(config.tasks);
    if (config.clipboardText)
        services.clipboard.SetText(*config.clipboardText);
    graphicsInstalled_ = config.graphicsService;
    keyboard.Connect(config.mouse ? &mouse : nullptr, &clock);
    mouse.onSeen = [this] { keyboard.PointerSeen(); };

    current = this;
    vor::SetInt5F(GraphicsEntry);
    vor::SetInt15(IdentificationEntry);
    vor::SetInt16(KeyboardEntry);
    vor::SetInt1A(ClockEntry);
    vor::SetInt2F(MultiplexEntry);
    vor::SetInt33(config.mouse ? MouseEntry : nullptr);
    vor::SetSysGateway(SystemServicesEntry);
    vor::SetVectorReader(VectorEntry);
    vor::SetDosOps(&MachineDosOps());
    vor::SetOutcomeHandler(OutcomeEntry);
    vor::SetFactHandler(FactEntry);
    if (config.countingHeap)
        InstallHeap(config.heapLimit, config.heapFailAt, config.heapFailAfter);
}

Machine::~Machine()
{
    if (current != this)
        return; // another machine took over the seam; it uninstalls itself
    vor::SetInt5F(nullptr);
    vor::SetInt15(nullptr);
    vor::SetInt16(nullptr);
    vor::SetInt1A(nullptr);
    vor::SetInt2F(nullptr);
    vor::SetInt33(nullptr);
    vor::SetSysGateway(nullptr);
    vor::SetVectorReader(nullptr);
    vor::SetDosOps(nullptr);
    vor::SetOutcomeHandler(nullptr);
    vor::SetFactHandler(nullptr);
    if (config.countingHeap)
        UninstallHeap();
    current = nullptr;
}

std::optional<std::filesystem::path> Machine::MapDos(std::string_view dosPath) const
{
    if (dosPath.size() >= 2 && dosPath[1] == ':')
        for (const Drive& other : otherDrives)
            if (std::toupper((unsigned char)dosPath[0]) == other.letter())
                return other.Map(dosPath);
    return drive.Map(dosPath);
}

void Machine::InstallGraphics()
{
    graphicsInstalled_ = true;
}

Machine* Machine::Current()
{
    return current;
}

} // namespace lxsim
