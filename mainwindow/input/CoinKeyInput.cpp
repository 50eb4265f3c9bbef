/*
 * Joins the key hook and the system-wide key grab behind one switch and gives both the same
 * handler.
 */
#include "mainwindow/input/CoinKeyInput.h"

#include "platform/keygrab/MakeSystemKeyGrab.h"
#include "platform/keygrab/SystemKeyGrab.h"

CoinKeyInput::CoinKeyInput(KeyHookHandler& handler, SystemKeySource& source)
    : hook_(handler), grab_(MakeSystemKeyGrab(source, handler)) {}

// Runs before the members are destroyed, so both still exist.
CoinKeyInput::~CoinKeyInput() { Disable(); }

void CoinKeyInput::Enable() {
  hook_.Enable();
  grab_->Enable();
}

void CoinKeyInput::Disable() {
  grab_->Disable();
  hook_.Disable();
}

void CoinKeyInput::ModeChanged() { grab_->Refresh(); }
