// The emulated palmtop as a whole: builds its parts from the configuration and installs
// them behind the seam, each through a small trampoline that the seam hands the part (or
// the machine) back to as its context.
#include "lxsim/machine.h"

#include <cctype>

#include "lxsim/dos.h"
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

// A part's own call as a seam handler: the seam hands the part back as the context.
template <typename Part, void (Part::*call)(vor::Regs&)>
void Forward(void* context, vor::Regs& regs)
{
    (static_cast<Part*>(context)->*call)(regs);
}

// The graphics entry is installed from the start; it passes calls to the service only once
// the service is resident. A machine without it thus answers nothing, exactly like an empty
// vector, and a call recorder made before the display program ran sees the service appear
// behind it instead of being replaced.
void GraphicsEntry(void* context, vor::Regs& regs)
{
    Machine& machine = *static_cast<Machine*>(context);
    if (machine.graphicsInstalled())
        machine.graphics.Call(regs);
}

void IdentificationEntry(void* context, vor::Regs& regs)
{
    Identify(static_cast<Machine*>(context)->config.model, regs);
}

// The idle call of a program that polls: the wait for the next key or pointer event.
void MultiplexEntry(void* context, vor::Regs& regs)
{
    if (regs.ax != vor::MULTIPLEX_IDLE)
        return;
    regs.ax = vor::MULTIPLEX_IDLE_TAKEN;
    static_cast<Keyboard*>(context)->Idle();
}

vor::SysAnswer SystemServicesEntry(void* context, uint16_t service, const vor::SysArg* args,
                                   int count)
{
    return static_cast<SystemServices*>(context)->Call(service, args, count);
}

vor::IntVector VectorEntry(void* context, uint8_t vector)
{
    return static_cast<const SystemServices*>(context)->Vector(vector);
}

// Empties the table that set installs into, unless it leads to someone other than context.
template <typename Binding> void TakeBack(Binding (*set)(Binding), const void* context)
{
    Binding now = set(Binding{});
    if (now.context != context)
        set(now);
}

// The program's outcome line and facts, kept in the machine's record of the run.
void OutcomeEntry(void* context, const char* line)
{
    static_cast<RunRecord*>(context)->line = line;
}

void FactEntry(void* context, const char* name, int16_t number, const char* text)
{
    static_cast<RunRecord*>(context)->Take(name, number, text);
}

} // namespace

Machine::Machine(MachineConfig configuration)
    : drive(configuration.driveC),
      heap(configuration.heapLimit, configuration.heapFailAt, configuration.heapFailAfter),
      config(std::move(configuration))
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
    Install();
}

void Machine::Install()
{
    vor::SetInt5F({GraphicsEntry, this});
    vor::SetInt15({IdentificationEntry, this});
    vor::SetInt16({Forward<Keyboard, &Keyboard::Call>, &keyboard});
    vor::SetInt1A({Forward<Clock, &Clock::Call>, &clock});
    vor::SetInt2F({MultiplexEntry, &keyboard});
    vor::SetInt33(config.mouse ? vor::InterruptBinding{Forward<Mouse, &Mouse::Call>, &mouse}
                               : vor::InterruptBinding{});
    vor::SetSysGateway({SystemServicesEntry, &services});
    vor::SetVectorReader({VectorEntry, &services});
    vor::SetDosOps({&MachineDosOps(), this});
    vor::SetOutcomeHandler({OutcomeEntry, &record});
    vor::SetFactHandler({FactEntry, &record});
    if (config.countingHeap)
        heap.Install();
}

Machine::~Machine()
{
    TakeBack(vor::SetInt5F, this);
    TakeBack(vor::SetInt15, this);
    TakeBack(vor::SetInt16, &keyboard);
    TakeBack(vor::SetInt1A, &clock);
    TakeBack(vor::SetInt2F, &keyboard);
    TakeBack(vor::SetInt33, &mouse);
    TakeBack(vor::SetSysGateway, &services);
    TakeBack(vor::SetVectorReader, &services);
    TakeBack(vor::SetOutcomeHandler, &record);
    TakeBack(vor::SetFactHandler, &record);
    TakeBack(vor::SetDosOps, this);
    heap.Uninstall();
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

} // namespace lxsim
