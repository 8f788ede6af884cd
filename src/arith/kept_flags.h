// The run checks the floating-point flags whenever a value is stored, so
// that an overflow in a formula ends the run.  Work done beside the
// formulas (a field's conversion from text, a number's text for a message or
// an export, the drawing, the check's own bounds) must neither raise a flag
// that the next store would take for a formula's, nor clear one that a
// formula raised, nor stop on one raised before it: it runs with the flags
// put aside, starting clear, and given back as they were when it ends.
#pragma once

#include <cfenv>
#include <cstdint>

namespace df {

class KeptFlags {
 public:
  KeptFlags() { keep(); }
  ~KeptFlags() { give_back(); }
  KeptFlags(const KeptFlags&) = delete;
  KeptFlags& operator=(const KeptFlags&) = delete;

 private:
#if defined(__x86_64__)
  // The flags that anything reads (invalid, divide by zero, overflow: the
  // run's failures; underflow, which a power clears), at the same place in
  // MXCSR and in the x87 status word.  Inexact and denormal are read by
  // nothing, and the x87 power code leaves inexact set after nearly every
  // call: put aside, it would have to be put back through the x87
  // environment after every piece of work.  MXCSR is read and set inline
  // whole; the x87 environment is only loaded in the rare case that a flag
  // read must be put back other than clear.
  static constexpr std::uint16_t kFlags = 0x01 | 0x04 | 0x08 | 0x10;

  void keep() {
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr_) : : "memory");
    if (mxcsr_ & kFlags) {
      unsigned int clear = mxcsr_ & ~static_cast<unsigned int>(kFlags);
      __asm__ volatile("ldmxcsr %0" : : "m"(clear) : "memory");
    }
    __asm__ volatile("fnstsw %0" : "=a"(x87_) : : "memory");
    if (x87_ & kFlags) __asm__ volatile("fnclex" : : : "memory");
  }

  void give_back() {
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr_) : "memory");
    std::uint16_t now = 0;
    __asm__ volatile("fnstsw %0" : "=a"(now) : : "memory");
    if ((now & kFlags) == (x87_ & kFlags)) return;
    // The x87 environment: control, status and tag words among 28 bytes.
    struct {
      std::uint16_t control, pad0, status, pad1;
      std::uint32_t rest[5];
    } env;
    __asm__ volatile("fnstenv %0" : "=m"(env) : : "memory");
    env.status = static_cast<std::uint16_t>((env.status & ~kFlags) | (x87_ & kFlags));
    __asm__ volatile("fldenv %0" : : "m"(env) : "memory");
  }

  unsigned int mxcsr_ = 0;
  std::uint16_t x87_ = 0;
#else
  void keep() {
    std::fegetexceptflag(&flags_, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  void give_back() { std::fesetexceptflag(&flags_, FE_ALL_EXCEPT); }

  std::fexcept_t flags_;
#endif
};

}  // namespace df
