/*
 * Stores the chosen domain and its level, each before its signal, so that slots read the new
 * value.
 */
#include "console/core/domaincontext.h"

void DomainContext::setCurrentDomainEntry(const QString& entry) {
  if (entry == currentDomainEntry_) return;
  currentDomainEntry_ = entry;
  emit currentDomainChanged(entry);
}

void DomainContext::showDomainMode(const DomainModePresentation& presentation) {
  presentation_ = presentation;
  emit domainModeShown(presentation);
}
