// Linked into every program of a build with the thread sanitizer, which asks for these as it starts.

// Mesa's software rasteriser hands its work to threads of its own and waits for them through primitives that the
// sanitizer cannot see, being built without it: each frame it draws would read as a race between those threads and
// ours. A race in our own code is still reported where the driver's frames are not on the racing stacks.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}
