#pragma once

namespace USP {

// The creator of the processor's message class.
void registerMessages();

// The process-wide processor manager, made once and stored behind its
// interface; it is neither a thread owner nor a subsystem.
void registerProcessorManager();

} // namespace USP
