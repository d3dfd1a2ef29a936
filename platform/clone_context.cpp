/*
 * Keeps a per-thread chain of copy contexts, linked through previous_, so a Ref registered during
 * a copy goes to the innermost context, or nowhere when none is active.
 */
#include "platform/clone_context.h"

#include "platform/ref.h"

namespace engine {

namespace {
thread_local CloneContext* current = nullptr;
}

CloneContext::CloneContext() : previous_(current) { current = this; }
CloneContext::~CloneContext() { current = previous_; }
CloneContext* CloneContext::Current() { return current; }

void CloneContext::RemapAll() {
    for (RefBase* r : refs_) r->Remap(map_);
    refs_.clear();
}

void RefBase::RegisterForRemap(RefBase* ref) {
    if (current) current->Register(ref);
}

}  // namespace engine
