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
# Inside the engine the floors are, bottom to top: math; core (objects, components, references, the type
# registry); data (JSON text, content errors and paths, mesh data, rays, bounds); the services; host
# (the frame loop that owns the services). Among the services a few sit on others: audio follows the
# camera, content loads every kind of asset (textures, clips), gui reads input and draws textures, ui
# draws through gui.
services="input settings physics render audio content gui ui"
declare -A floor=(
  [math]="math"
  [core]="math core"
  [data]="math core data"
  [input]="math core data input"
  [settings]="math core data settings"
  [physics]="math core data physics"
  [render]="math core data render"
  [audio]="math core data render audio"
  [content]="math core data render audio content"
  [gui]="math core data input render gui"
  [ui]="math core data input render gui ui"
  [host]="math core data $services host"
)
for sub in engine/*/; do
  sub=$(basename "$sub")
  if [ -z "${floor[$sub]:-}" ]; then
    echo "engine/$sub/ has no floor: add it to tests/check_layers.sh and to DESIGN.md"
    bad=1
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/.*#include[[:space:]]*[<"](\.\.\/)*(engine\/)?([^">/]+)\/.*/\3/' <<<"$line")
    # An include relative to the file's own folder ("../data/X.h") names a sibling of it.
    case " ${floor[$sub]} " in
      *" $inc "*) ;;
      *) if [ -n "${floor[$inc]:-}" ]; then
           echo "$file includes from engine/$inc/, but engine/$sub/ may only use: ${floor[$sub]}"
           bad=1
         fi ;;
    esac
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '#include[[:space:]]*[<"](\.\./)*(engine/)?[^">/]+/' "engine/$sub" 2>/dev/null)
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
