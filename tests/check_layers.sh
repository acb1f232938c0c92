#!/usr/bin/env bash
# Fails when a file includes a header from a folder that its own folder may not depend on, however the
# include is written ("game/X.h", <game/X.h>, "../game/X.h").
set -u
root=${1:-.}
cd "$root" || exit 2
declare -A allowed=(
  [engine]="engine"
  [packages]="engine packages"
  [kit]="engine packages kit"
  [game]="engine packages kit game"
  [weapons]="engine packages kit game weapons"
  [scenery]="engine packages kit game scenery"
  [craft]="engine packages kit game craft"
  [rover]="engine packages kit game rover"
  [props]="engine packages kit game props"
  [viewer]="engine viewer"
)
bad=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    # "kit/X.h", <kit/X.h> and "../kit/X.h" all name the folder kit.
    inc=$(sed -E 's/.*#include[[:space:]]*[<"](\.\.\/)*([^">/]+)\/.*/\2/' <<<"$line")
    case " ${allowed[$folder]} " in
      *" $inc "*) ;;
      *) if [ -d "$inc" ] && [ -n "${allowed[$inc]:-}" ]; then
           echo "$file includes from $inc/, but $folder/ may only use: ${allowed[$folder]}"
           bad=1
         fi ;;
    esac
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '#include[[:space:]]*[<"](\.\./)*[^">/]+/' "$folder" 2>/dev/null)
done
# The Bullet side of the physics is private to engine/physics.
while IFS= read -r line; do
  echo "${line%%:*} includes engine/physics/internal/, which only engine/physics/ may use"
  bad=1
done < <(grep -rn --include='*.h' --include='*.cpp' -E '#include[[:space:]]*[<"]engine/physics/internal/' \
           engine packages kit game weapons scenery craft rover props viewer app tests bench 2>/dev/null |
         grep -v '^engine/physics/')
# The OpenAL side of the sound is private to engine/audio.
while IFS= read -r line; do
  echo "${line%%:*} includes engine/audio/internal/, which only engine/audio/ may use"
  bad=1
done < <(grep -rn --include='*.h' --include='*.cpp' -E '#include[[:space:]]*[<"]engine/audio/internal/' \
           engine packages kit game weapons scenery craft rover props viewer app tests bench 2>/dev/null |
         grep -v '^engine/audio/')
[ $bad -eq 0 ] && echo "layering: all includes point the allowed way"
exit $bad
