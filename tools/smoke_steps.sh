# Sourced by the smoke tests that go in numbered steps. The caller sets
# $smoke (the name its lines start with) and $shots (the screenshots' folder).
# `begin TEXT` starts the next step; `shoot NAME` takes a screenshot named
# after the step; `fail MESSAGE` says at which step it failed, sets
# failed=1 and stops.
step=0
fail() {
  failed=1
  echo "$smoke: FAILED at step $step: $*" >&2
  shoot failed
  exit 1
}
shoot() {
  import -window root "$shots/$(printf %02d "$step")-$1.png" 2>/dev/null || true
}
begin() {
  step=$((step + 1))
  echo "$smoke: step $step: $*"
}
