// Process identities (ports on 127.0.0.1) and the module ids frames are addressed to.
#pragma once

namespace PTC {

// The identity of the back-end; the others follow it (1001 main panel ... 1008 media service, 1006 unused).
// Tests move the whole block to free high ports.
void setIdentityBase(long base);
long identityBase();
// Test-only: the environment variable through which tests move the block for every process they
// start (programs, doubles and the Python peer read the same one).
constexpr const char* kTestIdentityBaseVariable = "PTC_TEST_IDENTITY_BASE";
// Moves the block to that variable's value when it holds a port number (1 to 65526); the base in force.
long applyTestIdentityBase();

// The module id of the process this code runs in (the fallback of toModuleId).
void setOwnModuleId(long moduleId);
long ownModuleId();

// True for an identity a registration may come from: one of the eight process identities of the
// block (1006 excluded) other than ownIdentity.
bool isPeerIdentity(long identity, long ownIdentity);

} // namespace PTC

// Module id of the process at an identity; the own module id for 1006 and any identity outside the block.
long toModuleId(long identity);
