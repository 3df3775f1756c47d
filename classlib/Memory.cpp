// The launcher's operator new: returns null when memory runs out instead of
// throwing, so that callers' checks (built with -fcheck-new) are meaningful.
#include <stdlib.h>

void* operator new(size_t cb) { return malloc(cb ? cb : 1); }
void* operator new[](size_t cb) { return malloc(cb ? cb : 1); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
